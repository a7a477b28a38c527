/*
 * Checks the progress log behind the progress window: its lines, the bar's position and the title
 * derived from it. Lines count only once the window has been shown, so the tests call
 * ShowProgressWindow before they add any they expect to keep. A view set beforehand is told of
 * changes, and the tests count those calls.
 */
#include <gtest/gtest.h>

#include "progress/ProgressUnit.h"

namespace zv {
namespace {

class CountingView : public ProgressView {
 public:
  void OnProgressChanged() override { ++changes; }
  int changes = 0;
};

// The step is dropped along with the line, so the bar does not jump when the window appears.
TEST(ProgressLog, NothingIsCollectedBeforeTheWindowIsShown) {
  TProgressLog log(DefaultLogMessages());
  log.AddLogLine(50, L"early");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(log.Position(), 0);
  EXPECT_FALSE(log.ProgressWindowShown());
}

// Steps add up and the sum is held between 0 and 100: 45 - 60 gives 0, and 88 + 100 gives 100.
TEST(ProgressLog, StepsAreClampedAndShownInTheTitle) {
  TProgressLog log(DefaultLogMessages());
  CountingView view;
  log.SetView(&view);
  log.ShowProgressWindow();
  struct Step {
    int32_t step;
    int32_t position;
    std::wstring title;
  } steps[] = {
      {0, 0, L"Completed 0%"}, {45, 45, L"Completed 45%"}, {-60, 0, L"Completed 0%"},
      {88, 88, L"Completed 88%"}, {100, 100, L"Completed 100%"}, {2, 100, L"Completed 100%"},
  };
  for (const auto& s : steps) {
    log.AddLogLine(s.step, L"line");
    EXPECT_EQ(log.Position(), s.position);
    EXPECT_EQ(log.Title(), s.title);
  }
  EXPECT_EQ(log.Lines().size(), 6u);
  // One call for showing the window and one for each of the six lines, even where the bar stays
  // put.
  EXPECT_EQ(view.changes, 7);
}

// The title keeps the 30% after the lines are gone; showing the window again is what returns the
// bar to 0.
TEST(ProgressLog, ClearLogKeepsBarAndTitleAndShowingResetsBar) {
  TLogMessages messages = DefaultLogMessages();
  messages[lmCompleted] = L"Fertig";
  TProgressLog log(messages);
  log.ShowProgressWindow();
  log.AddLogLine(30, L"a");
  log.AddLogLine(0, L"b");
  EXPECT_EQ(log.Text(), L"a\r\nb\r\n");
  log.ClearLog();
  EXPECT_TRUE(log.Text().empty());
  EXPECT_EQ(log.Title(), L"Fertig 30%");
  log.ShowProgressWindow();
  EXPECT_EQ(log.Position(), 0);
}

// A run without a closing line of its own (an undo) still ends at 100%;
// before the window was shown there is nothing to complete.
TEST(ProgressLog, CompletingFillsTheBarWithoutALine) {
  TProgressLog log(DefaultLogMessages());
  log.CompleteProgress();
  EXPECT_EQ(log.Position(), 0);
  EXPECT_EQ(log.Title(), L"");
  CountingView view;
  log.SetView(&view);
  log.ShowProgressWindow();
  log.AddLogLine(0, L"Undo of entry 1: Fast.zv");
  log.CompleteProgress();
  EXPECT_EQ(log.Position(), 100);
  EXPECT_EQ(log.Title(), L"Completed 100%");
  EXPECT_EQ(log.Text(), L"Undo of entry 1: Fast.zv\r\n");
  // Showing the window, adding the line and completing give one call each.
  EXPECT_EQ(view.changes, 3);
}

// The argument contains the placeholder's own characters. It must be inserted as plain text and
// not formatted a second time.
TEST(LogMessages, FormatKeepsEveryCharacterOfTheArgument) {
  EXPECT_EQ(FormatLogMessage(DefaultLogMessages()[lmApplyingPreset], L"50%s off.zv"),
            L" > Applying preset \"50%s off.zv\".");
  EXPECT_EQ(FormatLogMessage(L"no placeholder", L"x"), L"no placeholder");
  EXPECT_EQ(DefaultLogMessages()[lmNotImplemented], L">>! NOT EMPLIMENTED !<<");
}

}  // namespace
}  // namespace zv
