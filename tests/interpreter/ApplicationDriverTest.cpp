/*
 * Runs whole presets through ApplyPreset and compares the log, the progress positions and the
 * files left on disk with what is expected. The fixture's app_ holds the settings, dir_ a
 * temporary folder for the preset files, and log_ records what a run reports. Sections of the
 * family 'x' serve as markers, so a test can tell which lists, own sections and included files
 * were reached, and in what order. The recorder keeps adding to its lines from run to run, so a
 * test that looks at several runs separately clears them in between.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "interpreter/ApplicationDriver.h"
#include "support/AppFixture.h"
#include "support/NoPlainFiles.h"
#include "support/UnreadableFile.h"

namespace zv {
namespace {

using Lines = std::vector<std::wstring>;

// Compared character by character with the default text of message 6, so it has to keep that exact
// spelling.
const std::wstring kNotImplemented = L">>! NOT EMPLIMENTED !<<";

// Section commands of an unknown family ('x') log their header and message
// 6, so the log shows exactly which commands ran and in what order.
Lines Ran(const std::wstring& name) { return {L"[" + name + L"]", kNotImplemented}; }

// Joins the parts in order into one expected log. A braced string is a part of one or more plain
// lines, while Ran gives two lines for each command.
Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class ApplicationDriverTest : public test::AppFixture {
 protected:
  // The header lines of the sections that ran.
  Lines RanSections() const {
    // Order and repeats are kept, which the include tests need: a file included twice must show
    // its headers twice. Messages start with a blank, '>' or a letter, so they drop out.
    Lines ran;
    for (const auto& line : log_.lines)
      if (line.starts_with(L"[")) ran.push_back(line);
    return ran;
  }

  // Fills the lists of all three levels with one distinct command each. The program-wide lists are
  // set on app_ itself, the others on a category and a preset made anew by each call.
  std::shared_ptr<TPresetInfo> PresetWithEveryList() {
    auto category = MakeCategory(L"Games");
    app_.MainSettings->PreActions = {L"xMainPre"};
    app_.MainSettings->PostActions = {L"xMainPost"};
    category->PreActions = {L"xCatPre"};
    category->PostActions = {L"xCatPost"};
    // [Configuration] describes the preset and does not run, so xOwn is the only own section
    // expected in the log.
    auto preset = MakePreset(L"Games\\p.zv", L"[Configuration]\r\nName=P\r\n[xOwn]\r\n", category);
    preset->PreActions = {L"xPresetPre"};
    preset->PostActions = {L"xPresetPost"};
    return preset;
  }
};

TEST_F(ApplicationDriverTest, SixListsInOrderWithTheirHeaders) {
  // The lists before the own sections go from the program to the category to the preset; those
  // after come back in reverse, from the preset to the program.
  ApplyPreset(app_, PresetWithEveryList());
  EXPECT_EQ(log_.lines, Concat({
                            {L" > Applying preset \"p.zv\"."},
                            {L" >> [PreActions] (Config.ini):"}, Ran(L"xMainPre"),
                            {L" >> [PreActions] (Games\\Config.ini):"}, Ran(L"xCatPre"),
                            {L" >> [PreActions] (p.zv):"}, Ran(L"xPresetPre"),
                            {L" > Own sections of preset \"p.zv\"."}, Ran(L"xOwn"),
                            {L" >> [PostActions] (p.zv):"}, Ran(L"xPresetPost"),
                            {L" >> [PostActions] (Games\\Config.ini):"}, Ran(L"xCatPost"),
                            {L" >> [PostActions] (Config.ini):"}, Ran(L"xMainPost"),
                            {L" > Preset \"p.zv\" is applied."},
                        }));
}

TEST_F(ApplicationDriverTest, ForbiddenListsAreSkippedSilently) {
  struct Case {
    // Each set bit drops one list. For example 9 = 8 + 1 drops xMainPre and xPresetPost, 2 drops
    // xCatPre, and 63 sets six bits and leaves only the own section, which no bit covers.
    uint8_t mask;
    Lines expectedRuns;
  } cases[] = {
      {2, {L"xMainPre", L"xPresetPre", L"xOwn", L"xPresetPost", L"xCatPost", L"xMainPost"}},
      {63, {L"xOwn"}},
      {9, {L"xCatPre", L"xPresetPre", L"xOwn", L"xCatPost", L"xMainPost"}},
  };
  for (const auto& c : cases) {
    app_.MainSettings->Forbidden.SetActions(c.mask);
    log_.lines.clear();
    ApplyPreset(app_, PresetWithEveryList());
    Lines ran;
    // Cuts the brackets off to match the bare names in the table: "[xOwn]" has 6 characters, and
    // the 4 after the first are "xOwn".
    for (const auto& line : log_.lines)
      if (line.starts_with(L"[")) ran.push_back(line.substr(1, line.size() - 2));
    EXPECT_EQ(ran, c.expectedRuns) << int(c.mask);
    // A forbidden list must not leave its header line either. Every list that ran has one " >> ["
    // line and the own section has none, hence the minus one: mask 2 gives 6 commands and 5
    // headers.
    EXPECT_EQ(std::count_if(log_.lines.begin(), log_.lines.end(),
                            [](const auto& l) { return l.starts_with(L" >> ["); }),
              static_cast<long>(c.expectedRuns.size() - 1));
  }
}

TEST_F(ApplicationDriverTest, ProgressStepsShareEightyEightAmongSections) {
  struct Case {
    // The step is 88 divided by the number of sections, rounded down, and beforeLast is the step
    // times that number. Three sections give 29 and reach 87; a hundred give 0 and stay at 0. The
    // step in the row without sections is not compared.
    int sections;
    int32_t step;
    int32_t beforeLast;
  } cases[] = {{4, 22, 88}, {100, 0, 0}, {0, 100, 0}, {3, 29, 87}};
  for (const auto& c : cases) {
    // [Configuration] takes no share of the 88: with four other sections the step is 22, where
    // five shares would give 17.
    std::wstring text = L"[Configuration]\r\nName=x\r\n";
    for (int i = 0; i < c.sections; ++i) text += L"[#stop|" + std::to_wstring(i) + L"]\r\n";
    app_.Progress.ClearLog();
    app_.Progress.ShowProgressWindow();
    ApplyPreset(app_, MakePreset(L"steps.zv", text));
    // Stops the test before the index size() - 2 below could wrap around on a list that is too
    // short.
    ASSERT_GE(log_.positions.size(), 2u);
    // The first section header moves the bar by the step (lines 0 and 1 are
    // the two messages before the own sections).
    if (c.sections > 0) {
      EXPECT_EQ(log_.positions[2] - log_.positions[1], c.step) << c.sections;
    }
    // The last entry is the jump to 100 at the end, which also makes up for what the rounding
    // lost. The one before it shows how far the sections alone moved the bar.
    EXPECT_EQ(log_.positions[log_.positions.size() - 2], c.beforeLast) << c.sections;
    EXPECT_EQ(app_.Progress.Position(), 100);
    // The indexes 1 and 2 above count from the start of a run, so the next case must begin with an
    // empty list.
    log_.positions.clear();
  }
}

TEST_F(ApplicationDriverTest, SkipsCommentedEmptyAndCommentLines) {
  // Only xRun and xLast may run. A header behind ';', an empty one, one whose name starts with ';'
  // and the reserved names PreActions and Aliases are passed over, and xNot is not taken for a
  // command of the list.
  ApplyPreset(app_, MakePreset(L"p.zv",
                               L";[xOld]\r\n[]\r\n[xRun] trailer\r\n;x=1\r\n[;xNote]\r\n[PreActions]\r\nxNot\r\n"
                               L"[Aliases]\r\n[xLast]\r\n"));
  EXPECT_EQ(log_.lines, Concat({{L" > Applying preset \"p.zv\".", L" > Own sections of preset \"p.zv\"."},
                                Ran(L"xRun"), Ran(L"xLast"), {L" > Preset \"p.zv\" is applied."}}));
}

TEST_F(ApplicationDriverTest, UnreadablePresetStillRunsPostActions) {
  auto preset = MakePreset(L"placeholder.zv", L"");
  // Both fields are redirected, since the file is read through FilePath while the messages show
  // the name locked.zv.
  preset->FilePath = dir_.Path(L"locked.zv");
  preset->FileName = L"locked.zv";
  preset->PostActions = {L"xAfter"};
  test::UnreadableFile locked(preset->FilePath);
  ApplyPreset(app_, preset);
  // The failed read adds one error line in place of the own sections; the list after them and the
  // closing message come as usual.
  EXPECT_EQ(log_.lines, Concat({{L" > Applying preset \"locked.zv\".", L" > Own sections of preset \"locked.zv\".",
                                 L" >! ERROR READING PRESET \"locked.zv\" !<", L" >> [PostActions] (locked.zv):"},
                                Ran(L"xAfter"), {L" > Preset \"locked.zv\" is applied."}}));
  EXPECT_TRUE(locked.Untouched());
}

TEST_F(ApplicationDriverTest, IncludeInsertsAfterTheCurrentSection) {
  // Lies beside main.zv in Sub, where the bare name more.zv is looked up. Its [Configuration] and
  // its commented header must not show up among the inserted sections.
  dir_.WriteText(L"Sub\\more.zv", L"[Configuration]\r\nName=x\r\n[xA]\r\n;[xHidden]\r\n[xB]\r\n");
  ApplyPreset(app_, MakePreset(L"Sub\\main.zv", L"[xFirst]\r\n[#include|more.zv]\r\n[xLast]\r\n"));
  EXPECT_EQ(log_.lines, Concat({{L" > Applying preset \"main.zv\".", L" > Own sections of preset \"main.zv\"."},
                                Ran(L"xFirst"), {L"[#include|more.zv]"}, Ran(L"xA"), Ran(L"xB"), Ran(L"xLast"),
                                {L" > Preset \"main.zv\" is applied."}}));
  EXPECT_EQ(dir_.ReadBytes(L"Sub\\more.zv"), "[Configuration]\r\nName=x\r\n[xA]\r\n;[xHidden]\r\n[xB]\r\n");
}

TEST_F(ApplicationDriverTest, IncludeAsLastSectionAndNestedIncludes) {
  dir_.WriteText(L"a.zv", L"[xA1]\r\n[#include|b.zv]\r\n[xA2]\r\n");
  dir_.WriteText(L"b.zv", L"[xB]\r\n");
  ApplyPreset(app_, MakePreset(L"main.zv", L"[xFirst]\r\n[#include|a.zv]\r\n"));
  // Each include is expanded where it stands, so xB comes between the include of b.zv and xA2,
  // which waits until the nested file is done.
  EXPECT_EQ(RanSections(), (Lines{L"[xFirst]", L"[#include|a.zv]", L"[xA1]", L"[#include|b.zv]", L"[xB]", L"[xA2]"}));
}

// An included file elsewhere does not move where relative paths lead.
TEST_F(ApplicationDriverTest, NestedIncludesLeadFromThePresetsFolder) {
  dir_.WriteText(L"Sub\\a.zv", L"[#include|b.zv]\r\n");
  dir_.WriteText(L"b.zv", L"[xB]\r\n");
  // A decoy: if the folder of a.zv counted for its own includes, this file would be taken and
  // xSubB would run instead of xB.
  dir_.WriteText(L"Sub\\b.zv", L"[xSubB]\r\n");
  ApplyPreset(app_, MakePreset(L"main.zv", L"[#include|Sub\\a.zv]\r\n"));
  EXPECT_EQ(RanSections(), (Lines{L"[#include|Sub\\a.zv]", L"[#include|b.zv]", L"[xB]"}));
}

TEST_F(ApplicationDriverTest, IncludeCyclesStop) {
  struct Case {
    std::wstring main, a, b;
    // An include that would close a cycle still logs its header but inserts nothing, which is why
    // the lists end with a repeated include.
    Lines ran;
  } cases[] = {
      // includes itself
      {L"[xM]\r\n[#include|main.zv]\r\n", L"", L"", {L"[xM]", L"[#include|main.zv]"}},
      // a includes b includes a
      {L"[#include|a.zv]\r\n", L"[xA]\r\n[#include|b.zv]\r\n", L"[xB]\r\n[#include|a.zv]\r\n",
       {L"[#include|a.zv]", L"[xA]", L"[#include|b.zv]", L"[xB]", L"[#include|a.zv]"}},
      // the same file twice side by side is no cycle
      {L"[#include|b.zv]\r\n[#include|b.zv]\r\n", L"", L"[xB]\r\n",
       {L"[#include|b.zv]", L"[xB]", L"[#include|b.zv]", L"[xB]"}},
  };
  for (const auto& c : cases) {
    // Both files are rewritten for each case, with empty text where a case has no use for them, so
    // nothing is left over from the case before.
    dir_.WriteText(L"a.zv", c.a);
    dir_.WriteText(L"b.zv", c.b);
    log_.lines.clear();
    ApplyPreset(app_, MakePreset(L"main.zv", c.main));
    EXPECT_EQ(RanSections(), c.ran) << c.main;
  }
}

// The file system decides what is the same file, not the spelling.
TEST_F(ApplicationDriverTest, IncludeCyclesStopUnderEverySpelling) {
  for (const auto& spelling : dir_.OtherSpellings(L"main.zv")) {
    log_.lines.clear();
    ApplyPreset(app_, MakePreset(L"main.zv", L"[xM]\r\n[#include|" + spelling + L"]\r\n"));
    EXPECT_EQ(RanSections(), (Lines{L"[xM]", L"[#include|" + spelling + L"]"})) << spelling;

    // Cuts 7 characters, the length of "main.zv", and puts a.zv behind the folder part that
    // remains. This relies on every spelling ending in a name of that length.
    dir_.WriteText(L"a.zv", L"[xA]\r\n[#include|" + spelling.substr(0, spelling.size() - 7) + L"a.zv]\r\n");
    log_.lines.clear();
    ApplyPreset(app_, MakePreset(L"main.zv", L"[#include|a.zv]\r\n"));
    // The three are the include in main.zv, xA, and the include in a.zv that leads back to itself;
    // a fourth would mean that a.zv was entered again.
    EXPECT_EQ(RanSections().size(), 3u) << spelling;
  }
}

// An included file that cannot be read, or that is no plain file, adds
// nothing and is told with its path; the preset goes on.
TEST_F(ApplicationDriverTest, IncludeOfAFileThatCannotBeReadIsReported) {
  const test::UnreadableFile locked(dir_.Path(L"locked.inc"));
  std::vector<std::wstring> files = test::NoPlainFiles(dir_);
  files.push_back(dir_.Path(L"locked.inc"));
  for (const std::wstring& file : files) {
    log_.lines.clear();
    ApplyPreset(app_, MakePreset(L"main.zv", L"[#include|" + file + L"]\r\n[xLast]\r\n"));
    EXPECT_EQ(log_.lines, Concat({{L" > Applying preset \"main.zv\".", L" > Own sections of preset \"main.zv\".",
                                   L"[#include|" + file + L"]", L"Action failed on \"" + file + L"\""},
                                  Ran(L"xLast"),
                                  {L" > Preset \"main.zv\" is applied."}}));
  }
  EXPECT_TRUE(locked.Untouched());
}

// Files that each include the next one ten times would make 11,110 sections.
TEST_F(ApplicationDriverTest, IncludesGrowAPresetToTenThousandSectionsAtMost) {
  // Gives the text of a file that includes f<level>.zv ten times. The files f1 to f3 each get the
  // text for the level above their own, and f4 ends the chain.
  const auto tenTimes = [](wchar_t level) {
    std::wstring text;
    for (int i = 0; i < 10; ++i) text += L"[#include|f" + std::wstring(1, level) + L".zv]\r\n";
    return text;
  };
  for (const wchar_t level : {L'1', L'2', L'3'})
    dir_.WriteText(L"f" + std::wstring(1, level) + L".zv", tenTimes(static_cast<wchar_t>(level + 1)));
  dir_.WriteText(L"f4.zv", L"[xLeaf]\r\n");
  ApplyPreset(app_, MakePreset(L"main.zv", tenTimes(L'1')));
  // The includes alone would come to 10 + 100 + 1,000 + 10,000 headers, past the limit before a
  // single leaf is counted.
  EXPECT_LE(RanSections().size(), 10000u);
  const std::wstring refused = L"Action failed on \"" + dir_.Path(L"f3.zv") + L"\"";
  // Searched for anywhere in the log, because the refusal comes in the middle of the run and the
  // sections after it still follow.
  EXPECT_NE(std::find(log_.lines.begin(), log_.lines.end(), refused), log_.lines.end());
  EXPECT_EQ(log_.lines.back(), L" > Preset \"main.zv\" is applied.");
}

TEST_F(ApplicationDriverTest, PresetFileArgumentsResolveAgainstTheCurrentFolder) {
  dir_.WriteText(L"work\\rel.zv", L"[xRel]\r\n");
  // Adds the last character of the temporary folder's path, its separator, so that the current
  // folder ends in one as well.
  app_.Host.currentFolder = dir_.Path(L"work") + (dir_.path().substr(dir_.path().size() - 1));
  app_.MainSettings->PreActions = {L"xMainPre"};
  ApplyPresetFile(app_, JournaledServices(app_), L"rel.zv");
  // xMainPre is missing on purpose: the program-wide lists do not run for a preset applied by its
  // file name.
  EXPECT_EQ(log_.lines, Concat({{L" > Applying preset \"rel.zv\".", L" > Own sections of preset \"rel.zv\"."},
                                Ran(L"xRel"), {L" > Preset \"rel.zv\" is applied."}}));
  log_.lines.clear();
  ApplyPresetFile(app_, JournaledServices(app_), L"missing.zv");
  // A file that does not exist leaves no trace in the log, not even the opening message.
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(ApplicationDriverTest, CommentLinesAndTrailersNeverReachTheOperation) {
  dir_.WriteText(L"t.ini", L"[S]\r\nold=1\r\n");
  ApplyPreset(app_, MakePreset(L"p.zv", L"[ir|t.ini|S] trailer\r\na=1\r\n;skip=1\r\n  ;also=1\r\nb=2\r\n"));
  // The section's lines replace the old ones, so old=1 is gone. Both comment lines are left out,
  // the indented one too, and the trailer does not become part of the section name S.
  EXPECT_EQ(dir_.ReadBytes(L"t.ini"), "[S]\r\na=1\r\nb=2\r\n\r\n");
  // Only the memory copy lost its comment lines: the preset file is untouched.
  EXPECT_EQ(dir_.ReadBytes(L"p.zv"), "[ir|t.ini|S] trailer\r\na=1\r\n;skip=1\r\n  ;also=1\r\nb=2\r\n");
}

TEST_F(ApplicationDriverTest, ALanguageChosenAfterStartTranslatesTheLogAndTheTitle) {
  TLanguage language = EnglishLanguage();
  language.LogMessages[lmApplyingPreset] = L"Wende %s an";
  language.LogMessages[lmNotImplemented] = L"Fehlt";
  language.LogMessages[lmCompleted] = L"Fertig";
  app_.Language = language;
  app_.Progress.ShowProgressWindow();
  ApplyPreset(app_, MakePreset(L"p.zv", L"[xOne]\r\n"));
  EXPECT_EQ(log_.lines[0], L"Wende p.zv an");
  EXPECT_EQ(log_.lines[3], L"Fehlt");
  EXPECT_EQ(app_.Progress.Title(), L"Fertig 100%");
}

}  // namespace
}  // namespace zv
