// Every example of the guides in docs/ is run through the program here, so a
// guide never describes anything the program does not do.
//
// An example is a run of fenced blocks whose info strings give them a role
// (the first word is only the highlighting language):
//
//   preset[=Category/name.zv]   the preset, written below Presets/
//                               (default Examples/example.zv)
//   file=PATH before            a file of the example's folder before the run
//                               (a PATH ending with "/" makes a folder)
//   file=PATH after             that file afterwards
//   folder=PATH after           every file and folder below PATH afterwards,
//                               sorted, folders ending with "/"
//   registry before / after     registry keys ("[HKCU\path]") with their
//                               values in .reg syntax; "after" leaves out
//                               keys that hold no values but sub-keys
//   running                     programs running before, one path a line;
//                               "(ignores close)" after a path keeps it running
//   command                     the command line instead of "/a" and the preset
//   log                         the whole log of the run
//   dialogs                     every message box shown, one a line
//   programs                    every program closed, terminated, started
//                               or handed to the shell
//   preview                     the preset's preview template, expanded
//   catalogue                   what "zarvo" without presets to apply lists
//   english-texts               (no example) every text of a language file
//                               with the program's English default
//
// Blocks that prepare (preset, before, running, command) followed by blocks
// that check make one example; the next preparing block or heading starts
// another. Placeholder: {dir} stands for the example's folder (the program
// folder and current folder, ending with a separator); the environment has
// APPDATA = {dir}AppData. Files are written with CR LF and compared with the
// line ends and trailing blank lines set aside. Message boxes are answered
// with their default button, programs that are not files of the example fail
// to start, and waits take no time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "config/Catalogue.h"
#include "runner/CatalogueListing.h"
#include "interpreter/Registry.h"
#include "runner/StartUp.h"
#include "lang/Language.h"
#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "platform/DialogService.h"
#include "platform/FileSystem.h"
#include "platform/ProcessService.h"
#include "platform/ShellService.h"
#include "platform/Text.h"
#include "preview/PreviewGenerator.h"
#include "support/Fakes.h"
#include "support/LogRecorder.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

namespace zv {
namespace {

// --- Reading the guides ---

struct Block {
  std::string language;  // the info string's first word
  std::string role;      // "preset", "before", "after", "log", ...
  std::wstring path;     // of preset, file= and folder=
  std::wstring text;     // lines joined with "\n", ending with one
  int line = 0;
};

struct Example {
  std::string guide;
  int line = 0;
  std::vector<Block> blocks;

  const Block* Find(const std::string& role) const {
    for (const Block& block : blocks)
      if (block.role == role) return &block;
    return nullptr;
  }
};

constexpr const char* kGuides[] = {"presets.md", "languages.md"};

std::string GuidePath(const std::string& name) {
  std::string root = ZARVO_SOURCE_DIR;
#ifdef _WIN32
  if (!root.empty() && root[0] == '/') root = "Z:" + root;  // Wine's drive for the Linux root
#endif
  return root + "/docs/" + name;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool IsPreparing(const std::string& role) {
  return role == "preset" || role == "before" || role == "registry-before" || role == "running" ||
         role == "command";
}

// The role of a fenced block from its info string; empty for a block that is
// no part of an example.
Block ReadInfo(const std::string& info) {
  Block block;
  const std::vector<std::string> words = Words(info);
  if (words.size() < 2) return block;
  const std::string& what = words[1];
  const std::string when = words.size() > 2 ? words[2] : "";
  if (what == "preset" || what.starts_with("preset=")) {
    block.role = "preset";
    block.path = Utf8ToWide(what == "preset" ? "Examples/example.zv" : what.substr(7));
  } else if (what.starts_with("file=") && (when == "before" || when == "after")) {
    block.role = when;
    block.path = Utf8ToWide(what.substr(5));
  } else if (what.starts_with("folder=") && when == "after") {
    block.role = "folder-after";
    block.path = Utf8ToWide(what.substr(7));
  } else if (what == "registry" && (when == "before" || when == "after")) {
    block.role = "registry-" + when;
  } else if (what == "running" || what == "command" || what == "log" || what == "dialogs" ||
             what == "programs" || what == "preview" || what == "catalogue" || what == "english-texts") {
    block.role = what;
  }
  return block;
}

std::vector<std::string> GuideLines(const std::string& guide) {
  std::ifstream in(GuidePath(guide), std::ios::binary);
  EXPECT_TRUE(in) << GuidePath(guide);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Every fenced block of a guide in order, and a block of role "#" for each
// heading (headings end examples).
std::vector<Block> ReadBlocks(const std::string& guide) {
  std::vector<Block> blocks;
  int number = 0;
  std::optional<Block> open;
  std::string fenceText;
  for (const std::string& line : GuideLines(guide)) {
    ++number;
    if (open) {
      if (line == "```") {
        open->text = Utf8ToWide(fenceText);
        blocks.push_back(*open);
        open.reset();
      } else {
        fenceText += line + "\n";
      }
    } else if (line.starts_with("```")) {
      open = ReadInfo(line.substr(3));
      const std::vector<std::string> words = Words(line.substr(3));
      open->language = words.empty() ? "" : words[0];
      open->line = number;
      fenceText.clear();
    } else if (line.starts_with("#")) {
      Block heading;
      heading.role = "#";
      heading.line = number;
      blocks.push_back(heading);
    }
  }
  return blocks;
}

bool IsExampleRole(const std::string& role) { return !role.empty() && role != "#" && role != "english-texts"; }

std::vector<Example> ReadExamples(const std::string& guide) {
  std::vector<Example> examples;
  Example current{guide, 0, {}};
  bool checking = false;
  auto finish = [&] {
    if (!current.blocks.empty()) examples.push_back(current);
    current = Example{guide, 0, {}};
    checking = false;
  };
  for (const Block& block : ReadBlocks(guide)) {
    if (block.role == "#") finish();
    if (!IsExampleRole(block.role)) continue;
    if (IsPreparing(block.role) && checking) finish();
    if (current.blocks.empty()) current.line = block.line;
    checking = checking || !IsPreparing(block.role);
    current.blocks.push_back(block);
  }
  finish();
  return examples;
}

// --- The example's world ---

std::wstring Replace(std::wstring text, const std::wstring& from, const std::wstring& to) {
  for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::wstring WithoutTrailingBlankLines(std::wstring text) {
  text = Replace(std::move(text), L"\r\n", L"\n");
  while (!text.empty() && (text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  return text;
}

std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::wstring rest = text;
  while (!rest.empty()) lines.push_back(CutToken(rest, L"\n"));
  return lines;
}

std::wstring Joined(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) text += line + L"\n";
  return text;
}

// Message boxes, as the author reads them.
class RecordingDialogs : public DialogService {
 public:
  void ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t style) override {
    static const std::map<uint32_t, std::vector<std::wstring>> kButtons = {
        {kMbOk, {L"OK"}},
        {kMbOkCancel, {L"OK", L"Cancel"}},
        {kMbAbortRetryIgnore, {L"Abort", L"Retry", L"Ignore"}},
        {kMbYesNoCancel, {L"Yes", L"No", L"Cancel"}},
        {kMbYesNo, {L"Yes", L"No"}},
        {kMbRetryCancel, {L"Retry", L"Cancel"}},
    };
    static const std::map<uint32_t, std::wstring> kIcons = {
        {0, L"none"}, {kMbIconHand, L"error"}, {kMbIconQuestion, L"question"},
        {kMbIconExclamation, L"warning"}, {kMbIconAsterisk, L"information"}};
    const std::vector<std::wstring>& buttons = kButtons.at(style & kMbButtonsMask);
    const size_t byDefault = (style & kMbDefButtonMask) >> 8;
    std::wstring names;
    for (const std::wstring& button : buttons) names += (names.empty() ? L"" : L", ") + button;
    lines.push_back(L"caption: " + caption + L" | text: " + text + L" | icon: " + kIcons.at(style & kMbIconMask) +
                    L" | buttons: " + names + L" | default: " + buttons.at(byDefault));
  }
  std::vector<std::wstring> lines;
};

// Running programs and the shell: what the preset asked of them.
class RecordingPrograms : public ProcessService, public ShellService {
 public:
  void Run(const std::wstring& path, bool ignoresClose) { running_.push_back({path, ignoresClose, false}); }

  ProcessId FindProcessByPath(const std::wstring& path) override {
    for (size_t i = 0; i < running_.size(); ++i)
      if (running_[i].path == path && !running_[i].ended) return static_cast<ProcessId>(i);
    return kNoProcess;
  }
  std::unique_ptr<ProcessHandle> OpenProcessHandle(ProcessId id) override {
    return std::make_unique<Handle>(*this, id);
  }
  void RequestClose(ProcessId id, int32_t) override {
    calls.push_back(L"close " + running_[id].path);
    if (!running_[id].ignoresClose) running_[id].ended = true;
  }
  bool StartProgram(const std::wstring& program, const std::wstring& parameters) override {
    calls.push_back(L"start " + program + (parameters.empty() ? L"" : L" " + parameters));
    return SystemFileSystem().FileExists(program);
  }
  void ExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters) override {
    calls.push_back(L"shell " + (verb.empty() ? std::wstring(L"(default verb)") : verb) + L" " + file +
                    (parameters.empty() ? L"" : L" " + parameters));
  }
  std::vector<std::wstring> calls;

 private:
  struct Program {
    std::wstring path;
    bool ignoresClose;
    bool ended;
  };
  class Handle : public ProcessHandle {
   public:
    Handle(RecordingPrograms& owner, ProcessId id) : owner_(owner), id_(id) {}
    bool HasEnded() override { return owner_.running_[id_].ended; }
    void Terminate() override {
      owner_.calls.push_back(L"terminate " + owner_.running_[id_].path);
      owner_.running_[id_].ended = true;
    }

   private:
    RecordingPrograms& owner_;
    ProcessId id_;
  };
  std::vector<Program> running_;
};

// --- The registry in .reg syntax ---

std::wstring Quoted(const std::wstring& text) { return L"\"" + Replace(Replace(text, L"\\", L"\\\\"), L"\"", L"\\\"") + L"\""; }

std::wstring Hex(uint32_t value, int digits) {
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring out;
  for (int i = 0; i < digits || value != 0; ++i, value >>= 4) out.insert(out.begin(), kDigits[value & 0xF]);
  return out;
}

std::wstring FormatRegistryValue(const RegistryValue& value) {
  const std::string& d = value.data;
  const std::wstring text = d.size() >= 2 && d.size() % 2 == 0 ? Utf16ToWide(d.substr(0, d.size() - 2)) : L"";
  if (value.type == kRegSz && d.size() >= 2 && d.ends_with(std::string(2, '\0')) &&
      text.find(L'\0') == std::wstring::npos)
    return Quoted(text);
  if (value.type == kRegDword && d.size() == 4) {
    uint32_t n = 0;
    for (size_t i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<unsigned char>(d[i])) << (8 * i);
    return L"dword:" + Hex(n, 8);
  }
  std::wstring out = value.type == kRegBinary ? std::wstring(L"hex:") : L"hex(" + Hex(value.type, 1) + L"):";
  for (size_t i = 0; i < d.size(); ++i) out += (i ? L"," : L"") + Hex(static_cast<unsigned char>(d[i]), 2);
  return out;
}

std::vector<std::wstring> SortedNoCase(std::vector<std::wstring> names) {
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return CompareNoCase(a, b) < 0; });
  return names;
}

void DumpRegistryKey(RegistryKey& key, const std::wstring& path, std::wstring& out) {
  const auto values = SortedNoCase(key.ValueNames().value_or(std::vector<std::wstring>{}));
  const auto subKeys = SortedNoCase(key.SubKeyNames().value_or(std::vector<std::wstring>{}));
  if (!values.empty() || subKeys.empty()) out += L"[" + path + L"]\n";
  for (const std::wstring& name : values) {
    RegistryValue value;
    uint32_t size = 0;
    if (key.QueryValue(name, 1 << 20, value, size) == QueryResult::kOk)
      out += (name.empty() ? std::wstring(L"@") : Quoted(name)) + L"=" + FormatRegistryValue(value) + L"\n";
  }
  for (const std::wstring& sub : subKeys)
    if (auto opened = key.OpenKey(sub, kKeyRead)) DumpRegistryKey(*opened, path + L"\\" + sub, out);
}

std::wstring DumpRegistry(RegistryService& registry) {
  std::wstring out;
  for (const RegistryRootName& root : kRegistryRoots) {
    const auto key = registry.RootKey(root.key);
    if (!key) continue;
    for (const std::wstring& sub : SortedNoCase(key->SubKeyNames().value_or(std::vector<std::wstring>{})))
      if (auto opened = key->OpenKey(sub, kKeyRead))
        DumpRegistryKey(*opened, std::wstring(root.shortName) + L"\\" + sub, out);
  }
  return out;
}

// "[ROOT\path]" lines name the key the value lines below them go to.
void FillRegistry(RegistryService& registry, const std::wstring& text) {
  std::unique_ptr<RegistryKey> key;
  for (const std::wstring& line : Lines(text)) {
    if (line.starts_with(L"[") && line.ends_with(L"]")) {
      std::wstring path = line.substr(1, line.size() - 2);
      const std::wstring root = CutToken(path, L"\\");
      key = OpenOrCreateKey(registry, RootKeyFromName(root), path);
      ASSERT_TRUE(key) << WideToUtf8(line);
    } else if (!line.empty()) {
      WriteValueLine(key.get(), line);
    }
  }
  registry.Flush();
}

// --- Files ---

// Guides write paths with "/"; TempDir turns "\\" into the host's separator.
std::wstring Native(const std::wstring& path) { return Replace(path, L"/", L"\\"); }

std::wstring ReadText(const test::TempDir& dir, const std::wstring& path) {
  return Utf8ToWide(dir.ReadBytes(Native(path)));
}

void ListTree(const std::wstring& folder, const std::wstring& shown, std::vector<std::wstring>& out) {
  for (const FolderEntry& entry : ListFolder(SystemFileSystem(), folder)) {
    out.push_back(shown + entry.name + (entry.isFolder ? L"/" : L""));
    if (entry.isFolder) ListTree(folder + entry.name + kSep, shown + entry.name + L"/", out);
  }
}

std::wstring FolderListing(const test::TempDir& dir, const std::wstring& path) {
  std::vector<std::wstring> entries;
  ListTree(IncludeTrailingSeparator(dir.Path(Native(path))), L"", entries);
  return Joined(SortedNoCase(entries));
}

void WriteBefore(const test::TempDir& dir, const Block& block) {
  if (block.path.ends_with(L"/")) {
    dir.MakeFolder(Native(block.path));
    return;
  }
  dir.WriteBytes(Native(block.path), WideToUtf8(Replace(block.text, L"\n", L"\r\n")));
}

// --- Running one example ---

class ExampleRun {
 public:
  ExampleRun() : host_{dir_.path(), dir_.path(), &env_}, app_(host_), log_(app_.Progress) {
    env_.Set(L"APPDATA", dir_.path() + L"AppData");
    app_.Services = {&clock_, &dialogs_, &registry_.service(), &programs_, &programs_};
  }

  void Prepare(const Example& example) {
    for (const Block& block : example.blocks) {
      if (block.role == "preset") {
        dir_.WriteBytes(Native(L"Presets/" + block.path), WideToUtf8(Replace(block.text, L"\n", L"\r\n")));
        if (presetPath_.empty()) presetPath_ = block.path;
      } else if (block.role == "before") {
        WriteBefore(dir_, block);
      } else if (block.role == "registry-before") {
        FillRegistry(registry_.service(), Placed(block.text));
      } else if (block.role == "running") {
        for (const std::wstring& line : Lines(Placed(block.text))) {
          const bool ignores = line.ends_with(L" (ignores close)");
          programs_.Run(ignores ? line.substr(0, line.size() - 16) : line, ignores);
        }
      } else if (block.role == "command") {
        args_ = SplitCommandLine(WithoutTrailingBlankLines(block.text));
        if (!args_->empty() && args_->front() == L"zarvo") args_->erase(args_->begin());
      }
    }
    if (!args_) args_ = {L"/a", Native(presetPath_)};
  }

  // One small entry to the engine: the command line, as a user gives it.
  void Run() { StartUp(app_, *args_, lists_); }

  void Check(const Example& example) {
    for (const Block& block : example.blocks) {
      SCOPED_TRACE(example.guide + ":" + std::to_string(block.line) + " (" + block.role + ")");
      const std::wstring expected = WithoutTrailingBlankLines(block.text);
      if (block.role == "after") {
        if (!dir_.Exists(Native(block.path))) {
          ADD_FAILURE() << WideToUtf8(block.path) << " is missing; the folder holds:\n"
                        << WideToUtf8(FolderListing(dir_, L""));
        } else {
          EXPECT_EQ(WithoutTrailingBlankLines(ReadText(dir_, block.path)), expected);
        }
      } else if (block.role == "folder-after") {
        EXPECT_EQ(WithoutTrailingBlankLines(FolderListing(dir_, block.path)), expected);
      } else if (block.role == "registry-after") {
        EXPECT_EQ(WithoutTrailingBlankLines(DumpRegistry(registry_.service())), expected);
      } else if (block.role == "log") {
        EXPECT_EQ(Shown(log_.lines), expected);
      } else if (block.role == "dialogs") {
        EXPECT_EQ(Shown(dialogs_.lines), expected);
      } else if (block.role == "programs") {
        EXPECT_EQ(Shown(programs_.calls), expected);
      } else if (block.role == "catalogue") {
        EXPECT_EQ(WithoutTrailingBlankLines(FormatCatalogueListing(app_, lists_)), expected);
      } else if (block.role == "preview") {
        EXPECT_EQ(WithoutTrailingBlankLines(Preview()), expected);
      }
    }
  }

 private:
  std::wstring Placed(const std::wstring& text) const { return Replace(text, L"{dir}", dir_.path()); }
  std::wstring Shown(const std::vector<std::wstring>& lines) const {
    return WithoutTrailingBlankLines(Replace(Joined(lines), dir_.path(), L"{dir}"));
  }

  std::wstring Preview() {
    const std::wstring path = dir_.Path(Native(L"Presets/" + presetPath_));
    const std::wstring folder = FolderOfPath(path);
    auto settings = app_.MainSettings;
    auto preset = LoadPreset(host_, path, LoadCategory(host_, folder, settings));
    return ExpandPreviewTemplate(SystemFileSystem(), preset->Configuration.Preview, *preset);
  }

  test::TempDir dir_;
  MapEnvironment env_;
  HostContext host_;
  AppContext app_;
  test::LogRecorder log_;
  test::FakeClock clock_;
  RecordingDialogs dialogs_;
  RecordingPrograms programs_;
  test::TestRegistry registry_{test::RegistryKind::kFile};
  std::wstring presetPath_;
  std::optional<std::vector<std::wstring>> args_;
  TCatalogueLists lists_;
};

std::vector<Example> AllExamples() {
  std::vector<Example> all;
  for (const char* guide : kGuides) {
    auto examples = ReadExamples(guide);
    all.insert(all.end(), examples.begin(), examples.end());
  }
  return all;
}

void PrintTo(const Example& example, std::ostream* out) { *out << example.guide << ":" << example.line; }

class GuideExampleTest : public ::testing::TestWithParam<Example> {};

TEST_P(GuideExampleTest, RunsAsWritten) {
  const Example& example = GetParam();
  ASSERT_TRUE(example.Find("preset") || example.Find("command")) << "an example needs a preset";
  ExampleRun run;
  run.Prepare(example);
  run.Run();
  run.Check(example);
}

INSTANTIATE_TEST_SUITE_P(Guides, GuideExampleTest, ::testing::ValuesIn(AllExamples()),
                         [](const ::testing::TestParamInfo<Example>& info) {
                           std::string name = info.param.guide.substr(0, info.param.guide.find('.'));
                           return name + "_line_" + std::to_string(info.param.line);
                         });

// An INI block that is not an example would go untested.
TEST(GuideExamples, EveryIniBlockIsAnExample) {
  for (const char* guide : kGuides)
    for (const Block& block : ReadBlocks(guide))
      EXPECT_TRUE(block.language != "ini" || !block.role.empty()) << guide << ":" << block.line;
}

// The translators' template: every text of the program with its English
// default, and nothing else.
TEST(GuideExamples, EnglishTextsAreTheProgramsDefaults) {
  int templates = 0;
  for (const Block& block : ReadBlocks("languages.md")) {
    if (block.role != "english-texts") continue;
    ++templates;
    test::TempDir dir;
    dir.WriteBytes(L"English.lng", WideToUtf8(block.text));
    TMainConfiguration config;
    config.LanguagesDirectory = dir.path();
    const TLanguage read = LoadLanguage(SystemFileSystem(), config, L"English");
    const TLanguage english = EnglishLanguage();
    EXPECT_EQ(read.Texts, english.Texts);
    EXPECT_EQ(read.LogMessages, english.LogMessages);
    size_t keyLines = 0;
    bool inSection = false;
    for (const std::wstring& line : Lines(block.text)) {
      inSection = inSection || line.starts_with(L"[");
      keyLines += inSection && line.find(L'=') != std::wstring::npos;
    }
    EXPECT_EQ(keyLines, static_cast<size_t>(kLanguageTextCount + kLogMessageCount));
  }
  EXPECT_EQ(templates, 1);
}

// The anchor a code host gives a heading: lower case, punctuation dropped,
// blanks turned into "-".
std::string HeadingAnchor(const std::string& heading) {
  std::string anchor;
  for (const char c : heading.substr(heading.find_first_not_of('#'))) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
      anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else if (c == ' ')
      anchor += '-';
  }
  return anchor.substr(anchor.find_first_not_of('-'));
}

// Links between and inside the guides ("#anchor", "guide.md#anchor") lead
// to a heading.
TEST(GuideExamples, EveryLinkToAHeadingFindsIt) {
  std::map<std::string, std::vector<std::string>> anchors;
  for (const char* guide : kGuides) {
    bool inFence = false;
    for (const std::string& line : GuideLines(guide)) {
      if (line.starts_with("```")) inFence = !inFence;
      if (!inFence && line.starts_with("#")) anchors[guide].push_back(HeadingAnchor(line));
    }
  }
  for (const char* guide : kGuides) {
    for (const std::string& line : GuideLines(guide)) {
      for (size_t at = line.find("](", 0); at != std::string::npos; at = line.find("](", at + 2)) {
        const std::string target = line.substr(at + 2, line.find(')', at) - at - 2);
        const size_t hash = target.find('#');
        const std::string file = hash == 0 ? guide : target.substr(0, hash);
        if (hash == std::string::npos || !anchors.count(file)) continue;  // no anchor, or another file
        const auto& known = anchors[file];
        EXPECT_NE(std::find(known.begin(), known.end(), target.substr(hash + 1)), known.end())
            << guide << ": " << target;
      }
    }
  }
}

}  // namespace
}  // namespace zv
