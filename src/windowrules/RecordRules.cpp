/*
 * Supplies the rules for recording a preset from the window and runs the recording itself.
 * RecordSuggestions walks the presets of a node, and PresetPaths turns their section names, action
 * lines and file lines into paths that a PathSet keeps once each. ParseWatchList reads the user's
 * own list, and CheckRecordName turns a typed name into a preset path. TRecording then goes from
 * choosing to watching to finished: Start takes a snapshot in a temporary folder, Finish compares
 * against it, and both report through a CaptureOutcome.
 */
#include "windowrules/RecordRules.h"

#include <algorithm>
#include <array>
#include <cwchar>

#include "capture/WatchState.h"
#include "config/ConfigDocument.h"
#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "interpreter/FolderTrees.h"
#include "interpreter/Registry.h"
#include "interpreter/SectionProcessor.h"
#include "platform/Text.h"
#include "progress/LogMessages.h"

namespace zv {
namespace {

constexpr wchar_t kPresetExtension[] = L".zv";
constexpr wchar_t kSnapshotName[] = L"watch.snap";
constexpr wchar_t kFolderPrefix[] = L"zarvo-record-";

// What a path of the watch list is, as WatchFromArgument reads it: a folder
// ends with a separator.
std::wstring AsFolder(const std::wstring& path) { return IncludeTrailingSeparator(path); }

// A registry key with its root written one way (HKCU and
// HKEY_CURRENT_USER are one root), anything else as it is.
std::wstring ForComparing(const std::wstring& path) {
  if (!NamesRegistryKey(path)) return path;
  const size_t sep = path.find(L'\\');
  return std::to_wstring(RootKeyFromName(std::wstring_view(path).substr(0, sep))) + path.substr(sep);
}

// A list of paths where each is kept once, letter case ignored.
class PathSet {
 public:
  // The first spelling is the one kept: after HKCU\Software\X, HKEY_CURRENT_USER\software\x is
  // dropped. Empty paths are ignored, so callers may pass the empty result of Whole straight in.
  // paths_ and compared_ grow together.
  void Add(const std::wstring& path) {
    if (path.empty()) return;
    const std::wstring compared = ForComparing(path);
    for (const std::wstring& known : compared_)
      if (SameTextNoCase(known, compared)) return;
    compared_.push_back(compared);
    paths_.push_back(path);
  }
  // Moves the list out but leaves compared_ filled, so the set is not meant to be used afterwards.
  std::vector<std::wstring> Take() { return std::move(paths_); }

 private:
  std::vector<std::wstring> paths_;
  std::vector<std::wstring> compared_;
};

// Reads the paths one preset's sections name, as its commands would take
// them.
class PresetPaths {
 public:
  // Only references are kept: the host, the preset and the set must outlive this object.
  PresetPaths(const HostContext& host, const TPresetInfo& preset, PathSet& out)
      : env_(host.env()), preset_(preset), out_(out) {}

  // The first letter of the first field selects the command, and the fields after it hold the
  // paths. Letter case is ignored for "i" but counts for "r" and "f"; other letters name no path.
  void FromSectionName(const std::wstring& name) {
    std::wstring rest = name;
    const std::wstring command = CutField(rest);
    if (command.empty()) return;
    switch (command[0]) {
      case L'i':
      case L'I': return AddIniFile(CutField(rest));
      case L'r': return AddKey(CutField(rest));
      case L'f': return AddFileSection(rest);
    }
  }

  // The file sections' lines name their paths; the rest name theirs in the
  // section's name.
  void FromSection(const std::wstring& name, const TStringList& lines) {
    FromSectionName(name);
    // When the section name gives a folder, FromSectionName has already added the target, so the
    // lines are not read.
    if (!name.starts_with(L'f') || HasFolderField(name)) return;
    for (const std::wstring& line : lines) AddFileLine(line);
  }

 private:
  // A whole path, or nothing when a variable in it is not set.
  std::wstring Whole(std::wstring path) const {
    // Expansion comes first, because a variable may supply the root that makes the path absolute.
    // A "%" still present afterwards marks a variable that was not replaced.
    ExpandEnvironment(path, env_);
    if (path.empty() || path.find(L'%') != std::wstring::npos) return {};
    // The two parts are simply joined, so DefaultDirectory must end with a separator: "C:\App\"
    // and "data\a.ini" give "C:\App\data\a.ini".
    if (!IsAbsolutePath(path)) path = preset_.Configuration.DefaultDirectory + path;
    return WithoutDotParts(path);
  }

  void AddIniFile(const std::wstring& field) {
    // An INI section without a file field works on the preset's default file, which is added as it
    // stands, without passing through Whole.
    out_.Add(field.empty() ? preset_.Configuration.DefaultFile : Whole(field));
  }

  // Trailing backslashes go, so that "HKCU\Software\X\" and "HKCU\Software\X" count as one key.
  void AddKey(std::wstring key) {
    while (key.ends_with(L'\\')) key.pop_back();
    if (NamesRegistryKey(key)) out_.Add(key);
  }

  // The first CutField drops the command itself; either of the next two fields is enough.
  static bool HasFolderField(const std::wstring& name) {
    std::wstring rest = name;
    CutField(rest);
    const std::wstring first = CutField(rest);
    return !first.empty() || !CutField(rest).empty();
  }

  // [fX|folder] and [fX|source folder|target folder]: the target folder.
  void AddFileSection(std::wstring rest) {
    const std::wstring first = CutField(rest);
    const std::wstring second = CutField(rest);
    // "f1|C:\a|C:\b" gives C:\b, and "f1|C:\a" gives C:\a.
    const std::wstring& target = second.empty() ? first : second;
    if (!target.empty()) AddPath(AsFolder(target));
  }

  // "source|target" or "source|letter|target": what is changed is the
  // target, or the source where no target is given (a deletion).
  void AddFileLine(const std::wstring& line) {
    const std::wstring trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == L';') return;
    // The last bar is used, so the letter in the three-part form is skipped: "a|x|b" gives "b".
    // For "a|" nothing follows the bar, and the text before the first bar, "a", is taken instead.
    const size_t bar = trimmed.rfind(L'|');
    std::wstring path = Trim(bar == std::wstring::npos ? trimmed : trimmed.substr(bar + 1));
    if (path.empty()) path = Trim(trimmed.substr(0, trimmed.find(L'|')));
    if (!path.empty()) AddPath(path);
  }

  // A mask stands for files of its folder: the folder is watched.
  void AddPath(const std::wstring& path) {
    const std::wstring last = LastPathComponent(path);
    const bool mask = last.find_first_of(L"*?") != std::wstring::npos;
    out_.Add(Whole(mask ? FolderOfPath(path) : path));
  }

  const Environment& env_;
  const TPresetInfo& preset_;
  PathSet& out_;
};

bool IsOwnSectionName(const std::wstring& name) {
  static constexpr const wchar_t* kNotCommands[] = {L"Configuration", L"PreActions", L"PostActions"};
  if (name.empty() || name[0] == L';') return false;
  return std::none_of(std::begin(kNotCommands), std::end(kNotCommands),
                      [&](const wchar_t* other) { return SameTextNoCase(name, other); });
}

void AddPresetPaths(const HostContext& host, const TPresetInfo& preset, PathSet& out) {
  PresetPaths paths(host, preset, out);
  // Action lines are written like section names but have no lines of their own, so only the name
  // is read.
  for (const TStringList* list : {&preset.PreActions, &preset.PostActions})
    for (const std::wstring& line : *list) paths.FromSectionName(Trim(line));
  const auto doc = OpenConfigForReading(host.files(), preset.FilePath);
  for (int32_t i = 1; i <= doc->LastSectionIndex(); ++i) {
    const std::wstring name = doc->GetSectionName(i);
    if (!IsOwnSectionName(name)) continue;
    // A copy is taken because its first line is dropped before the rest is read as content.
    TStringList lines = *doc->SectionLines(i);
    if (!lines.empty()) lines.erase(lines.begin());
    paths.FromSection(name, lines);
  }
}

std::wstring TwoDigits(int n) { return (n < 10 ? L"0" : L"") + IntToStr(n); }

bool Exists(FileSystem& files, const std::wstring& path) { return files.FileExists(path) || files.FolderExists(path); }

// What a preset named `name` in `folder` and its undo preset occupy.
bool NameTaken(FileSystem& files, const std::wstring& folder, const std::wstring& name) {
  // Any one of these names being present, as a file or as a folder, makes the name taken.
  const std::wstring base = folder + name;
  for (const std::wstring& path :
       {base + kPresetExtension, base + L".undo.zv", base, base + L".undo", base + L".zvpart"})
    if (Exists(files, path)) return true;
  return false;
}

bool IsReservedName(const std::wstring& name) {
  static constexpr const wchar_t* kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL"};
  // Windows reserves a device name even with an extension, so only the part before the first dot
  // counts: "nul.txt" is tested as "nul".
  const std::wstring stem = Trim(name.substr(0, name.find(L'.')));
  if (std::any_of(std::begin(kDevices), std::end(kDevices),
                  [&](const wchar_t* device) { return SameTextNoCase(stem, device); }))
    return true;
  const std::wstring upper = UpperCase(stem);
  // COM1 to COM9 and LPT1 to LPT9 are refused; "COM0" and "COM10" pass.
  return upper.size() == 4 && (upper.starts_with(L"COM") || upper.starts_with(L"LPT")) && upper[3] >= L'1' &&
         upper[3] <= L'9';
}

// The name must not be empty, since front() and back() are read; CheckRecordName tests for that
// first.
bool HasBadCharacter(const std::wstring& name) {
  const bool control = std::any_of(name.begin(), name.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; });
  return control || name.find_first_of(RecordNameBadCharacters()) != std::wstring::npos || name.front() == L'.' ||
         name.back() == L'.';
}

}  // namespace

std::wstring RecordFolder(NodeKind kind, const std::wstring& categoryFolder, const std::wstring& freePresetsFolder) {
  switch (kind) {
    case NodeKind::kCategory: return categoryFolder;
    case NodeKind::kFreePresets: return freePresetsFolder;
    case NodeKind::kNone:
    case NodeKind::kPreset: break;
  }
  return {};
}

std::vector<std::wstring> RecordSuggestions(const HostContext& host, NodeKind kind,
                                            const std::shared_ptr<TCategoryInfo>& category,
                                            const TCatalogueLists& lists) {
  std::vector<std::shared_ptr<TPresetInfo>> presets;
  if (kind == NodeKind::kCategory) presets = ListPresetFiles(host, category);
  if (kind == NodeKind::kFreePresets)
    for (const std::wstring& file : lists.FreePresetFiles) presets.push_back(LoadPreset(host, file, category));
  // One set serves all the presets, so a path named by two of them is suggested once. A node of
  // another kind gives no presets and so an empty list.
  PathSet paths;
  for (const auto& preset : presets) AddPresetPaths(host, *preset, paths);
  return paths.Take();
}

TWatchList ParseWatchList(std::wstring_view text, const Environment& env) {
  TWatchList list;
  PathSet entries;
  std::wstring rest(text);
  while (!rest.empty()) {
    std::wstring line = Trim(CutToken(rest, L"\r\n"));
    if (line.empty()) continue;
    // Expanded before the test below, so that a line such as "%APPDATA%\X" can count as a whole
    // path.
    ExpandEnvironment(line, env);
    if (NamesRegistryKey(line) || IsAbsolutePath(line)) {
      entries.Add(line);
    } else {
      // These lines are kept in their expanded form, and repeated ones are not merged.
      list.notWhole.push_back(line);
    }
  }
  list.entries = entries.Take();
  return list;
}

std::wstring WithWatchLine(const std::wstring& text, const std::wstring& path) {
  std::wstring rest = text;
  while (!rest.empty())
    if (SameTextNoCase(Trim(CutToken(rest, L"\r\n")), path)) return text;
  // Text without a final line break gets one first, so that the path does not run on from the last
  // line.
  const bool ended = text.empty() || text.ends_with(L'\n');
  return text + (ended ? L"" : L"\r\n") + path + L"\r\n";
}

std::wstring DefaultRecordName(const TLocalTime& t) {
  // The time is written with a dot because CheckRecordName refuses a colon.
  return L"Recorded " + IntToStr(t.year) + L"-" + TwoDigits(t.month) + L"-" + TwoDigits(t.day) + L" " +
         TwoDigits(t.hour) + L"." + TwoDigits(t.minute);
}

std::wstring_view RecordNameBadCharacters() { return L"\\/:*?\"<>|%"; }

TRecordName CheckRecordName(FileSystem& files, const std::wstring& folder, std::wstring_view typed) {
  std::wstring name = Trim(typed);
  // 3 is the length of ".zv". The second Trim handles "My .zv", which becomes "My". Only one
  // extension is dropped: "a.zv.zv" becomes "a.zv".
  if (AsciiLowerCase(name).ends_with(kPresetExtension)) name = Trim(name.substr(0, name.size() - 3));
  if (name.empty()) return {RecordNameFault::kEmpty, {}};
  if (HasBadCharacter(name)) return {RecordNameFault::kBadCharacter, {}};
  if (IsReservedName(name)) return {RecordNameFault::kReservedName, {}};
  // The disk is asked last, so only a name that passed the other tests is looked up.
  if (NameTaken(files, folder, name)) return {RecordNameFault::kTaken, {}};
  return {RecordNameFault::kNone, folder + name + kPresetExtension};
}

std::wstring FreeRecordName(FileSystem& files, const std::wstring& folder, const std::wstring& base) {
  std::wstring name = base;
  // Counting starts at 2 because the plain base stands for the first. The base is not checked for
  // bad characters here.
  for (int n = 2; NameTaken(files, folder, name); ++n) name = base + L" (" + IntToStr(n) + L")";
  return name;
}

std::wstring WatchListProblem(const TLanguage& language, const TWatchList& list) {
  // Lines that are not whole are reported even when other entries are usable, so nothing the user
  // typed is silently left unwatched.
  if (!list.notWhole.empty()) {
    std::wstring lines;
    for (const std::wstring& line : list.notWhole) lines += L"\r\n" + line;
    return FormatLogMessage(language.Text(ltRecordNotWhole), lines);
  }
  return list.entries.empty() ? language.Text(ltRecordNothingToWatch) : L"";
}

std::wstring RecordNameProblem(const TLanguage& language, RecordNameFault fault, std::wstring_view typed) {
  const std::wstring name = Trim(typed);
  switch (fault) {
    case RecordNameFault::kEmpty: return language.Text(ltRecordNameEmpty);
    case RecordNameFault::kBadCharacter:
      return FormatLogMessage(language.Text(ltRecordNameBadCharacter), std::wstring(RecordNameBadCharacters()));
    case RecordNameFault::kReservedName: return FormatLogMessage(language.Text(ltRecordNameReserved), name);
    case RecordNameFault::kTaken: return FormatLogMessage(language.Text(ltRecordNameTaken), name);
    case RecordNameFault::kNone: break;
  }
  return {};
}

std::wstring RecordFailureText(const std::wstring& lead, const std::wstring& outcome) {
  static constexpr std::wstring_view kProgram = L"zarvo: ";
  // Each line below brings its own line break in front, so this one leaves the blank line after
  // `lead`.
  std::wstring text = lead + L"\r\n";
  std::wstring rest = outcome;
  while (!rest.empty()) {
    std::wstring line = CutToken(rest, L"\n");
    if (line.starts_with(kProgram)) line.erase(0, kProgram.size());
    if (!line.empty()) text += L"\r\n" + line;
  }
  return text;
}

// An empty folder is kept empty rather than given a separator, so that MakeFolder can recognise it
// and fail.
TRecording::TRecording(AppContext& app, std::wstring tempFolder)
    : app_(app), tempFolder_(tempFolder.empty() ? tempFolder : IncludeTrailingSeparator(tempFolder)) {}

// The folder is deleted through app_, so the AppContext must outlive the recording.
TRecording::~TRecording() { RemoveFolder(); }

CaptureOutcome TRecording::Start(const std::vector<std::wstring>& what) {
  // A finished recording is refused as well; Cancel brings it back to choosing.
  if (step_ != Step::kChoosing) return {false, L"zarvo: the recording has started already\n"};
  if (!MakeFolder()) return {false, L"zarvo: cannot create a folder in " + tempFolder_ + L"\n"};
  CaptureOutcome outcome = TakeSnapshot(app_, folder_ + kSnapshotName, what);
  if (outcome.ok) {
    step_ = Step::kWatching;
  } else {
    RemoveFolder();
  }
  return outcome;
}

CaptureOutcome TRecording::Finish(const std::wstring& presetPath) {
  if (step_ != Step::kWatching) return {false, L"zarvo: the recording has not started\n"};
  CaptureOutcome outcome = CaptureChanges(app_, folder_ + kSnapshotName, presetPath);
  // Returning here keeps both the folder and the watching step, which is what lets Finish be
  // called again.
  if (!outcome.ok) return outcome;
  RemoveFolder();
  step_ = Step::kFinished;
  return outcome;
}

void TRecording::Cancel() {
  RemoveFolder();
  step_ = Step::kChoosing;
}

// A folder of its own, so that two recordings (or two programs) never share
// a snapshot.
bool TRecording::MakeFolder() {
  FileSystem& files = app_.Host.files();
  if (tempFolder_.empty()) return false;
  for (int n = 1; n < 10000; ++n) {
    const std::wstring folder = tempFolder_ + kFolderPrefix + IntToStr(n) + kSep;
    // The trailing separator is cut off for the test, so that a plain file of this name also makes
    // the number taken.
    if (Exists(files, folder.substr(0, folder.size() - 1))) continue;
    if (!CreateFolderPath(files, folder)) return false;
    // Set only once the folder has been created here, so RemoveFolder cannot delete one that
    // belongs to another recording.
    folder_ = folder;
    return true;
  }
  return false;
}

void TRecording::RemoveFolder() {
  if (folder_.empty()) return;
  DeleteFolderTree(app_.Host.files(), folder_, true, false, true);
  // Clearing the name makes a second call do nothing, as when the destructor runs after Finish or
  // Cancel.
  folder_.clear();
}

}  // namespace zv
