// /check on broken presets prints exactly their problems; the demo
// catalogue has none.

#include <gtest/gtest.h>

#include "runner/PresetCheck.h"
#include "interpreter/SectionProcessor.h"
#include "platform/Text.h"
#include "runner/StartUp.h"
#include "support/AppFixture.h"
#include "config/ConfigTestSupport.h"

namespace zv {
namespace {

using Lines = std::vector<std::wstring>;

class PresetCheckTest : public test::AppFixture {
 protected:
  // The problems of the presets at these relative paths, checked by one
  // checker as /check checks a catalogue.
  Lines CheckPresets(std::initializer_list<const wchar_t*> presets) {
    PresetChecker checker(app_);
    for (const wchar_t* preset : presets) checker.CheckFile(dir_.Path(preset));
    return checker.Problems();
  }

  // The problems of the preset "p.zv" holding `text`, with "$" for its path.
  Lines Check(const std::wstring& text) {
    dir_.WriteText(L"p.zv", text);
    Lines problems = CheckPresets({L"p.zv"});
    const std::wstring self = dir_.Path(L"p.zv");
    for (std::wstring& line : problems)
      if (line.starts_with(self)) line.replace(0, self.size(), L"$");
    return problems;
  }
};

TEST_F(PresetCheckTest, EachProblemIsOneLine) {
  struct Case {
    std::wstring preset;
    Lines problems;
  } cases[] = {
      {L"[Configuration]\r\nName=x\r\n[im|a.ini|S]\r\nk=1\r\n", {}},
      {L"; comment\r\n[zz|a]\r\n", {L"$:2: unknown section command \"zz\""}},
      {L"[iq|a.ini|S]\r\n", {L"$:1: unknown operation \"iq\""}},
      {L"[pez|prog]\r\n[px|prog]\r\n", {L"$:1: unknown operation \"pez\"", L"$:2: unknown operation \"px\""}},
      {L"[#jump]\r\n[#wait|10]\r\n[#stop]\r\n", {L"$:1: unknown operation \"#jump\""}},
      {L"[im|a.ini|S|extra]\r\n", {L"$:1: \"im\" reads 3 fields, [im|a.ini|S|extra] has 4"}},
      {L"[iN|a.ini|Old|New|Name]\r\n", {}},
      // A run reads the letters after the operation's as nothing: "INx" is IN.
      {L"[INx|a.ini|S|pre|post]\r\n", {}},
      {L"[rm|HKCU\\Software\\X|more]\r\n", {L"$:1: \"rm\" reads 2 fields, [rm|HKCU\\Software\\X|more] has 3"}},
      {L"[im|*.ini|S]\r\n", {L"$:1: wildcard in \"*.ini\", where no operation takes one"}},
      {L"[fC|src|out]\r\n*.txt|\r\na|b|c\r\n", {L"$:3: file line \"a|b|c\" has 3 fields, not 2"}},
      {L"[f|src|out]\r\na.txt|z|b.txt\r\n*.log|A|all.log\r\n",
       {L"$:2: unknown file operation in \"a.txt|z|b.txt\"",
        L"$:3: wildcard in \"*.log\", where this operation takes none"}},
      {L"[rm|HKCU\\Software\\X]\r\n\"A\"=\"text\"\r\n\"B\"=dword:1g\r\n\"C\"=hex:1,ff,100\r\nD=1\r\n"
       L"@=hex(2):41,00\r\n",
       {L"$:3: registry value line \"\"B\"=dword:1g\" cannot be read",
        L"$:4: registry value line \"\"C\"=hex:1,ff,100\" cannot be read",
        L"$:5: registry value line \"D=1\" cannot be read"}},
      {L"[rd|HKCU\\Software\\X]\r\n\"A\"\r\n\"B\"=dword:00000000\r\n[rm]\r\nHKCU\\Software\\X\\\"A\"=\"1\"\r\n", {}},
      {L"[#include|missing.zv]\r\n", {L"$:1: #include of a missing file \"" + dir_.Path(L"missing.zv") + L"\""}},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(c.preset), c.problems) << c.preset;
}

// A run takes out the first section of each settings name and runs a
// second one as a command, which no family has.
TEST_F(PresetCheckTest, OnlyTheFirstSettingsSectionOfANameIsNoCommand) {
  EXPECT_EQ(Check(L"[Configuration]\r\nName=x\r\n[PreActions]\r\n[Configuration]\r\n[Aliases]\r\n"),
            (Lines{L"$:4: unknown section command \"Configuration\""}));
}

// Every command that has an operation row is one the processor runs (it
// dispatches by OperationOf) and /check knows, and every command /check
// knows has a row: the family letters with nothing, one letter or one and
// a small one after them, and the rows' own names.
TEST_F(PresetCheckTest, KnowsEveryOperationTheProcessorRunsAndNoOther) {
  std::vector<std::wstring> commands;
  std::wstring letters = L"+-";
  for (wchar_t c = L'a'; c <= L'z'; ++c) letters += {c, static_cast<wchar_t>(c - L'a' + L'A')};
  for (const SectionFamily* family : SectionFamilies()) {
    const std::wstring own(1, family->letter);
    commands.push_back(own);
    for (const wchar_t first : letters) {
      commands.push_back(own + first);
      for (wchar_t second = L'a'; second <= L'z'; ++second) commands.push_back(own + first + second);
    }
    for (const SectionOperation& operation : family->operations) {
      const std::wstring command = own + std::wstring(operation.name);
      EXPECT_EQ(OperationOf(*family, command), &operation) << WideToUtf8(command) << " runs another row";
      commands.push_back(command);
    }
  }
  commands.push_back(L"xm");
  std::wstring preset;
  for (const std::wstring& command : commands) preset += L"[" + command + L"]\r\n";
  dir_.WriteText(L"all.zv", preset);
  std::vector<bool> unknown(commands.size() + 1);
  const std::wstring path = dir_.Path(L"all.zv") + L":";
  for (const std::wstring& problem : CheckPresets({L"all.zv"})) {
    size_t end = 0;
    const size_t line = std::stoul(problem.substr(path.size()), &end);
    if (problem.compare(path.size() + end, 10, L": unknown ") == 0) unknown[line] = true;
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    const SectionFamily* family = FamilyOf(commands[i][0]);
    const bool runs = family && OperationOf(*family, commands[i]);
    EXPECT_NE(unknown[i + 1], runs) << WideToUtf8(commands[i]);
  }
}

TEST_F(PresetCheckTest, IncludedFilesAreCheckedOnce) {
  dir_.WriteText(L"a.zv", L"[#include|p.zv]\r\n[qq]\r\n");
  EXPECT_EQ(Check(L"[#include|a.zv]\r\n[#include|a.zv]\r\n"), (Lines{dir_.Path(L"a.zv") + L":2: unknown section command \"qq\""}));
}

// Relative paths lead from the preset's folder, also in an included file
// elsewhere, as in a run of the preset.
TEST_F(PresetCheckTest, NestedIncludesLeadFromThePresetsFolder) {
  dir_.WriteText(L"Sub\\a.zv", L"[#include|b.zv]\r\n[#include|c.zv]\r\n");
  dir_.WriteText(L"b.zv", L"[qq]\r\n");
  dir_.WriteText(L"Sub\\b.zv", L"[zz]\r\n");
  dir_.WriteText(L"Sub\\c.zv", L"");
  EXPECT_EQ(Check(L"[#include|Sub\\a.zv]\r\n"),
            (Lines{dir_.Path(L"b.zv") + L":1: unknown section command \"qq\"",
                   dir_.path() + L"Sub\\a.zv:2: #include of a missing file \"" + dir_.Path(L"c.zv") + L"\""}));
}

// A file included by presets of two folders is checked for each folder,
// since its relative includes lead elsewhere, and once for presets of one.
TEST_F(PresetCheckTest, SharedIncludesAreCheckedOncePerPresetFolder) {
  dir_.WriteText(L"common.inc", L"[#include|local.inc]\r\n");
  for (const wchar_t* preset : {L"X\\p.zv", L"Y\\p.zv", L"Y\\q.zv"})
    dir_.WriteText(preset, L"[#include|..\\common.inc]\r\n");
  dir_.WriteText(L"X\\local.inc", L"");
  EXPECT_EQ(CheckPresets({L"X\\p.zv", L"Y\\p.zv", L"Y\\q.zv"}),
            (Lines{dir_.Path(L"Y\\") + L"..\\common.inc:1: #include of a missing file \"" + dir_.Path(L"Y\\local.inc") +
                   L"\""}));
}

// The file system decides what is the same file, not the spelling: a preset
// that includes itself, directly or through another file, is read once.
TEST_F(PresetCheckTest, SelfIncludesAreCheckedOnceUnderEverySpelling) {
  for (const auto& spelling : dir_.OtherSpellings(L"p.zv")) {
    dir_.WriteText(L"a.zv", L"[#include|" + spelling + L"]\r\n");
    EXPECT_EQ(Check(L"[#include|" + spelling + L"]\r\n[#include|a.zv]\r\n[zz]\r\n"),
              Lines{L"$:3: unknown section command \"zz\""})
        << spelling;
  }
}

TEST_F(PresetCheckTest, ForbiddenSectionsAreNamed) {
  app_.MainSettings->Forbidden.AddForbiddenSection(L"r");
  EXPECT_EQ(Check(L"[rD|HKCU\\Software\\X]\r\n"),
            (Lines{L"$:1: [rD|HKCU\\Software\\X] would be skipped: its command is forbidden by the current settings"}));
}

// Where a line's path needs no base folder, /check sees it would reach the
// journal; a copy out of the journal only reads it, and a relative path is
// not judged.
TEST_F(PresetCheckTest, LinesThatReachTheJournalAreNamed) {
  app_.MainSettings->Configuration.JournalDirectory = dir_.Path(L"Data\\Journal\\");
  env_.Set(L"DATA", dir_.Path(L"Data"));
  const std::wstring deletes = L"%DATA%\\|";
  const std::wstring writes = L"Work\\a.txt|" + dir_.Path(L"Data\\Journal\\1\\a.txt");
  const std::wstring reads = dir_.Path(L"Data\\Journal\\1\\a.txt") + L"|Work\\a.txt";
  const Lines problems = Check(L"[fd]\r\n" + deletes + L"\r\n[fc]\r\n" + writes + L"\r\n" + reads +
                               L"\r\n[fd]\r\nData\\|\r\n");
  const std::wstring tail = L" would be left out: it reaches the journal folder \"" +
                            app_.MainSettings->Configuration.JournalDirectory + L"\"";
  EXPECT_EQ(problems, (Lines{L"$:2: file line \"" + deletes + L"\"" + tail, L"$:4: file line \"" + writes + L"\"" + tail}));
}

TEST_F(PresetCheckTest, ExitCodeTellsWhetherAnythingWasFound) {
  dir_.WriteText(L"good.zv", L"[im|a.ini|S]\r\nk=1\r\n");
  dir_.WriteText(L"bad.zv", L"[zz]\r\n");
  for (const auto& [file, code] : {std::pair{L"good.zv", 0}, std::pair{L"bad.zv", 1}}) {
    TRunOptions options;
    TCatalogueLists lists;
    EXPECT_EQ(StartUp(app_, {L"/check", L"/A", file}, lists, options), StartUpResult::kExit);
    EXPECT_EQ(FinishRun(app_, options), code) << file;
  }
  EXPECT_FALSE(dir_.Exists(L"a.ini"));
}

TEST(PresetCheckCatalogue, TheDemoCatalogueIsClean) {
  const std::wstring examples = test::ExamplesFolder();
  if (examples.empty()) GTEST_SKIP() << "no examples folder";
  MapEnvironment env;
  AppContext app(HostContext{examples, examples, &env});
  TRunOptions options;
  TCatalogueLists lists;
  StartUp(app, {L"/check"}, lists, options);
  EXPECT_TRUE(options.checked);
  EXPECT_EQ(options.problems, Lines{});
  EXPECT_GT(lists.CategoryFolders.size(), 3u);
}

}  // namespace
}  // namespace zv
