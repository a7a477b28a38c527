/*
 * Checks how a raw command line is split into arguments and what start-up makes of them: the
 * result it returns, the catalogue lists it fills and the commands it runs. The fixture writes a
 * small catalogue with main and category settings into the test folder before each test. Start
 * hands the arguments to StartUp with the fixture's application and lists, and Ran picks the
 * command headings out of the log, so most run tests compare headings in order. Settings changed
 * by a switch stay in the application until the test ends.
 */
#include <gtest/gtest.h>

#include <utility>

#include "runner/StartUp.h"
#include "support/AppFixture.h"

namespace zv {
namespace {

using Args = std::vector<std::wstring>;

// A quote groups and is dropped only where it opens an argument and has a partner. Inside a word,
// as in a"b c"d, it still holds the blank but stays in the text, and an unclosed one is kept with
// all that follows it.
TEST(SplitCommandLine, QuotesAndBlanks) {
  struct Case {
    std::wstring raw;
    Args args;
  } cases[] = {
      {L"zarvo.exe /a Tools\\x.zv", {L"zarvo.exe", L"/a", L"Tools\\x.zv"}},
      {L"  \"C:\\Program Files\\zarvo.exe\"\t/A  \"C:\\My Presets\\a b.zv\"  ",
       {L"C:\\Program Files\\zarvo.exe", L"/A", L"C:\\My Presets\\a b.zv"}},
      {L"x a\"b c\"d", {L"x", L"a\"b c\"d"}},
      {L"x \"\"", {L"x", L""}},
      {L"x \"", {L"x", L"\""}},
      {L"x \"open ended", {L"x", L"\"open ended"}},
      {L"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.raw), c.args) << c.raw;
}

class StartUpTest : public test::AppFixture {
 protected:
  StartUpTest() {
    // Mask 2 and the prefixes "f" and "r" are the configured rules that the tests below either
    // meet or override.
    dir_.WriteText(L"Config.ini", L"[Configuration]\r\nForbiddenActions=2\r\nForbiddenSections=f r\r\n"
                                  L"[PreActions]\r\nxMainPre\r\n");
    dir_.WriteText(L"Presets\\Tools\\Config.ini", L"[PreActions]\r\nxToolsPre\r\n");
    dir_.WriteText(L"Presets\\Tools\\x.zv", L"[xOwn]\r\n[rSomething]\r\n");
    dir_.WriteText(L"Presets\\Games\\g.zv", L"[xGame]\r\n");
    dir_.WriteText(L"Presets\\free.zv", L"[xFree]\r\n");
  }

  StartUpResult Start(const Args& args) { return StartUp(app_, args, lists_); }

  // A heading is logged before its command is judged, so refused commands are in this list too.
  // That a command was forbidden shows only in the log line after its heading.
  std::vector<std::wstring> Ran() const {
    std::vector<std::wstring> ran;
    for (const auto& line : log_.lines)
      if (line.starts_with(L"[")) ran.push_back(line);
    return ran;
  }

  // Handed to each Start of a test without being cleared, so the tests also show that a later call
  // replaces what an earlier one listed.
  TCatalogueLists lists_;
};

TEST_F(StartUpTest, NoArgumentsListsEverything) {
  EXPECT_EQ(Start({}), StartUpResult::kShowCatalogue);
  EXPECT_EQ(lists_.CategoryFolders.size(), 2u);
  EXPECT_EQ(lists_.FreePresetFiles, Args{dir_.Path(L"Presets\\free.zv")});
}

TEST_F(StartUpTest, CategoriesNarrowTheCatalogue) {
  // A name without a folder is dropped as long as another one matches. When none does, as in the
  // next call, the whole catalogue comes back, free presets included.
  EXPECT_EQ(Start({L"/c", L"Tools", L"Missing"}), StartUpResult::kShowCatalogue);
  EXPECT_EQ(lists_.CategoryFolders, Args{dir_.Path(L"Presets\\Tools\\")});
  EXPECT_TRUE(lists_.FreePresetFiles.empty());

  EXPECT_EQ(Start({L"/c", L"Missing"}), StartUpResult::kShowCatalogue);
  EXPECT_EQ(lists_.CategoryFolders.size(), 2u);
  EXPECT_EQ(lists_.FreePresetFiles.size(), 1u);

  // Switches are case-sensitive: "/C" is not "/c", so nothing is narrowed.
  EXPECT_EQ(Start({L"/C", L"Tools"}), StartUpResult::kShowCatalogue);
  EXPECT_EQ(lists_.CategoryFolders.size(), 2u);
}

// "/list" asks for the printed catalogue; "/c" after it still narrows it,
// and an applying switch still wins.
TEST_F(StartUpTest, ListPrintsTheCatalogueInsteadOfTheWindow) {
  EXPECT_EQ(Start({L"/list"}), StartUpResult::kListCatalogue);
  EXPECT_EQ(lists_.CategoryFolders.size(), 2u);
  EXPECT_EQ(Start({L"/list", L"/c", L"Tools"}), StartUpResult::kListCatalogue);
  EXPECT_EQ(lists_.CategoryFolders, Args{dir_.Path(L"Presets\\Tools\\")});
  EXPECT_EQ(Start({L"/list", L"/a", L"Tools\\missing.zv"}), StartUpResult::kExit);
}

TEST_F(StartUpTest, CatalogPresetsRunUnderCategoryAndMainRules) {
  EXPECT_EQ(Start({L"/a", L"Tools\\x.zv", L"Tools\\missing.zv"}), StartUpResult::kExit);
  // ForbiddenActions=2 skips the category's PreActions; "r" is forbidden.
  EXPECT_EQ(Ran(), (Args{L"[xMainPre]", L"[xOwn]", L"[rSomething]"}));
  // One closing line follows the refusal, which puts it second from the end.
  EXPECT_EQ(log_.lines[log_.lines.size() - 2], L">> FORBIDDEN TYPE OF SECTION <<");
}

TEST_F(StartUpTest, OverridesReplaceTheConfiguredRulesForTheRun) {
  EXPECT_EQ(Start({L"/!9", L"/!ir", L"/!x", L"/a", L"Tools\\x.zv"}), StartUpResult::kExit);
  // The mask replaces the configured 2 and is not joined with it, which would give 11.
  EXPECT_EQ(app_.MainSettings->Forbidden.GetActions(), 9);
  EXPECT_EQ(app_.MainSettings->Forbidden.GetSectionsText(), L"ir x");
  EXPECT_TRUE(app_.State.ForbiddenActionsOverridden);
  EXPECT_TRUE(app_.State.ForbiddenSectionsOverridden);
  // Mask 9 forbids the main PreActions; the category's now run. "x" is forbidden.
  EXPECT_EQ(Ran(), (Args{L"[xToolsPre]", L"[xOwn]", L"[rSomething]"}));
}

TEST_F(StartUpTest, SectionPrefixIsNotSplit) {
  // The comma does not separate prefixes, and a bare "/!" adds none.
  Start({L"/!f,r", L"/!"});
  EXPECT_EQ(app_.MainSettings->Forbidden.ForbiddenSectionList, TStringList{L"f,r"});
}

TEST_F(StartUpTest, PresetFilesIgnoreActionSwitchesButNotSectionPrefixes) {
  dir_.WriteText(L"Presets\\Tools\\Y.ZV", L"[xOwn]\r\n[qOther]\r\n");
  // Plain file names are looked up from the current folder, not from the catalogue.
  app_.Host.currentFolder = dir_.Path(L"Presets\\Tools\\");
  EXPECT_EQ(Start({L"/!3", L"/!x", L"Y.ZV", L"missing.zv"}), StartUpResult::kExit);
  // Neither the main nor the category's PreActions appear, and the missing file leaves no line.
  EXPECT_EQ(log_.lines, (Args{L" > Applying preset \"Y.ZV\".", L" > Own sections of preset \"Y.ZV\".", L"[xOwn]",
                              L">> FORBIDDEN TYPE OF SECTION <<", L"[qOther]", L">>! NOT EMPLIMENTED !<<",
                              L" > Preset \"Y.ZV\" is applied."}));
}

TEST_F(StartUpTest, UsageAndLogSwitches) {
  EXPECT_EQ(Start({L"/?"}), StartUpResult::kShowUsage);
  EXPECT_EQ(Start({L"/log=run.log", L"/A", L"Presets\\Games\\g.zv"}), StartUpResult::kExit);
  // The log is read without a FinishRun, so its lines must be in the file once StartUp returns.
  const std::string logged = dir_.ReadBytes(L"run.log");
  EXPECT_NE(logged.find("[xGame]"), std::string::npos);
  EXPECT_NE(logged.find(" > Preset \"g.zv\" is applied."), std::string::npos);
}

// An undo that cannot do its job ends with exit code 1, as a failed
// capture does; listing the journal does not.
TEST_F(StartUpTest, AnUndoWithoutItsEntryFails) {
  for (const auto& [arg, failed] :
       {std::pair{L"/undo=987654", true}, std::pair{L"/undo", true}, std::pair{L"/journal", false}}) {
    // The result is kExit in all three cases; only the options tell a failure.
    TRunOptions options;
    EXPECT_EQ(StartUp(app_, {arg}, lists_, options), StartUpResult::kExit) << arg;
    EXPECT_EQ(options.failed, failed) << arg;
  }
}

}  // namespace
}  // namespace zv
