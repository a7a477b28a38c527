/*
 * Feeds section names through ProcessSection to fake process and shell services and checks what is
 * logged and called. The fixture wires both fakes into the app, and its Run returns one list per
 * section that the tests compare as a whole. In the names, the second letter picks programs (e) or
 * the shell (s) and the third the action. Later tests put a process into the fake's table of
 * running programs and follow the close, wait, terminate and restart steps, timed on the fixture's
 * clock.
 */
#include <gtest/gtest.h>

#include "interpreter/ProcessSections.h"
#include "foundation/PathUtils.h"
#include "platform/ShellService.h"
#include "support/AppFixture.h"

namespace zv {
namespace {

using test::FakeProcessService;
using test::FakeShellService;

// Host-style absolute paths, so the same tables run on both builds.
const std::wstring kRoot = kHostStyle == PathStyle::kWindows ? L"C:\\" : L"/";
const std::wstring kPresets = kRoot + L"presets" + kSep;
const std::wstring kTool = kRoot + L"tools" + kSep + L"tool.exe";

class ProcessSectionsTest : public test::AppFixture {
 protected:
  ProcessSectionsTest() {
    env_.Set(L"TOOLS", kRoot + L"tools");
    env_.Set(L"MODE", L"silent");
    app_.Services.processes = &processes;
    app_.Services.shell = &shell;
    app_.MainSettings->Configuration.CloseProcessWait = 3000;
  }

  // The log lines after the section's header, and every service call.
  std::vector<std::wstring> Run(const std::wstring& name, const std::wstring& defaultFile = L"") {
    log_.lines.clear();
    ProcessSection(run_, name, {}, kPresets, defaultFile);
    // Reading with at() makes a section that logs nothing throw, which fails the test, instead of
    // reading past the end.
    EXPECT_EQ(log_.lines.at(0), L"[" + name + L"]");
    std::vector<std::wstring> seen(log_.lines.begin() + 1, log_.lines.end());
    // Log lines come first, then process calls, then shell calls. Order is checked inside each
    // group but not between them, so a message listed before a call need not have been written
    // before it.
    for (const auto* calls : {&processes.calls, &shell.calls}) seen.insert(seen.end(), calls->begin(), calls->end());
    // The fakes gather calls until cleared; without this a second Run in the same test would
    // report the first one's calls again.
    processes.calls.clear();
    shell.calls.clear();
    return seen;
  }

  FakeProcessService processes{clock_};
  FakeShellService shell;
};

using Seen = std::vector<std::wstring>;
const std::wstring kNoType = L">>! ERROR: NO TYPE OF SECTION !<<";
const std::wstring kNotImplemented = L">>! NOT EMPLIMENTED !<<";
const std::wstring kNoFileName = L">>! ERROR: NO FILE NAME !<<";
const std::wstring kNotCompleted = L" > Failed to properly complete the process.";
const std::wstring kTerminating = L" > Terminating the process.";

TEST_F(ProcessSectionsTest, TheGrammarDecidesWhatIsCalled) {
  const std::wstring tools = kRoot + L"tools" + kSep;
  // Each row holds a name, a default file and the expected list. In a start call the part after |
  // is the parameters, so a start without any ends in a bare |. The row with %TOOLS% and -m %MODE%
  // starts x.exe in the tools folder with -m silent and drops its fourth field. A missing file
  // name is reported before an unknown family, as the bare pxq row shows.
  const std::tuple<std::wstring, std::wstring, Seen> cases[] = {
      {L"p", L"", {kNoType}},
      {L"pe|x.exe", L"", {kNoType}},
      {L"peq", L"", {kNoFileName}},
      {L"peq||-x", L"", {kNoFileName}},
      {L"pxq|x.exe", L"", {kNotImplemented}},
      {L"Peq|x.exe", L"", {kNotImplemented}},  // no such family: letters are exact
      {L"pez|x.exe", L"", {kNotImplemented}},
      {L"peE|x.exe", L"", {kNotImplemented}},
      {L"psz|x.txt", L"", {kNotImplemented}},
      {L"pxq", L"", {kNoFileName}},  // the program field comes first
      // Relative programs are taken from the default directory, not the search path.
      {L"peq|tool.exe", L"", {L"find " + kPresets + L"tool.exe"}},
      {L"pet|" + kTool, L"", {L"find " + kTool}},
      {L"pee|%TOOLS%" + std::wstring(1, kSep) + L"x.exe|-m %MODE%|ignored",
       L"",
       {L"start " + tools + L"x.exe|-m silent"}},
      // The default file stands as it is, and its parameters are not read.
      {L"pee||-x", kRoot + L"%TOOLS%.exe", {L"start " + kRoot + L"%TOOLS%.exe|"}},
      {L"peq||-x", L"def.exe", {L"find " + kPresets + L"def.exe"}},
      {L"pee||-x", kTool, {L"start " + kTool + L"|"}},
      {L"pee|" + kTool, L"", {L"start " + kTool + L"|"}},
      {L"pee|" + kTool + L"|\"a b\" c", L"", {L"start " + kTool + L"|\"a b\" c"}},
  };
  for (const auto& [name, defaultFile, seen] : cases) EXPECT_EQ(Run(name, defaultFile), seen) << name;
}

// The third letter selects the verb, and s passes an empty one. Variables are expanded, but a
// relative file stays relative: docs\a.txt does not gain the presets folder as a program would.
TEST_F(ProcessSectionsTest, ShellVerbsHandTheFileAsWritten) {
  const std::tuple<std::wstring, Seen> cases[] = {
      {L"pse|docs\\a.txt", {L"shell edit|docs\\a.txt|"}},
      {L"psf|docs", {L"shell find|docs|"}},
      {L"pso|%TOOLS%\\readme.txt|/x %MODE%", {L"shell open|" + kRoot + L"tools\\readme.txt|/x silent"}},
      {L"psp|a.txt", {L"shell print|a.txt|"}},
      {L"pss|a.txt", {L"shell |a.txt|"}},
      {L"psx|folder", {L"shell explore|folder|"}},
  };
  for (const auto& [name, seen] : cases) EXPECT_EQ(Run(name), seen) << name;
}

TEST_F(ProcessSectionsTest, AProgramThatIsNotRunningIsLeftAlone) {
  EXPECT_EQ(Run(L"peq|" + kTool), Seen({L"find " + kTool}));
  EXPECT_EQ(Run(L"pet|" + kTool), Seen({L"find " + kTool}));
  EXPECT_EQ(Run(L"per|" + kTool + L"|-a"), Seen({L"find " + kTool, L"start " + kTool + L"|-a"}));
}

TEST_F(ProcessSectionsTest, StartEvenWhenRunningAndReportAFailure) {
  // The key is the program's path. The first field is the id seen in later calls, the second the
  // time the process takes to close, with nullopt for one that does not close by itself; a third
  // field of false marks one that cannot be opened.
  processes.running[kTool] = {7, std::nullopt};
  EXPECT_EQ(Run(L"pee|" + kTool), Seen({L"start " + kTool + L"|"}));
  const std::wstring missing = kRoot + L"missing.exe";
  processes.failingPrograms.insert(missing);
  EXPECT_EQ(Run(L"pee|" + missing + L"|-a"),
            Seen({L"Failed to create process \"" + missing + L"\"", L"start " + missing + L"|-a"}));
}

TEST_F(ProcessSectionsTest, TerminateEndsTheProcessWithoutALogLine) {
  processes.running[kTool] = {7, std::nullopt};
  EXPECT_EQ(Run(L"pet|" + kTool), Seen({L"find " + kTool, L"terminate 7"}));
  processes.running[kTool] = {7, std::nullopt, false};
  EXPECT_EQ(Run(L"pet|" + kTool), Seen({L"find " + kTool}));
}

TEST_F(ProcessSectionsTest, AProcessThatClosesInTimeLogsNothing) {
  // One less than the wait of 3000, so the process is gone just before the limit.
  processes.running[kTool] = {7, 2999};
  EXPECT_EQ(Run(L"peq|" + kTool), Seen({L"find " + kTool, L"close 7 3000"}));
  processes.running[kTool] = {7, 2999};
  EXPECT_EQ(Run(L"per|" + kTool + L"|-x"), Seen({L"find " + kTool, L"close 7 3000", L"start " + kTool + L"|-x"}));
}

TEST_F(ProcessSectionsTest, AProcessThatOutlastsTheWaitIsReported) {
  processes.running[kTool] = {7, std::nullopt};
  const uint64_t start = clock_.now;
  EXPECT_EQ(Run(L"peq|" + kTool), Seen({kNotCompleted, L"find " + kTool, L"close 7 3000"}));
  EXPECT_EQ(clock_.now - start, 3000u);
}

TEST_F(ProcessSectionsTest, TerminateAfterWaitEndsAProcessThatOutlastsTheWait) {
  app_.MainSettings->Configuration.TerminateAfterWait = true;
  app_.MainSettings->Configuration.CloseProcessWait = 300;
  // One more than the wait of 300, so the process is still there at the limit; it is terminated
  // before the new copy starts.
  processes.running[kTool] = {7, 301};
  EXPECT_EQ(Run(L"per|" + kTool), Seen({kNotCompleted, kTerminating, L"find " + kTool, L"close 7 300", L"terminate 7",
                                        L"start " + kTool + L"|"}));
}

TEST_F(ProcessSectionsTest, AZeroWaitLooksOnceAndANegativeWaitHasNoLimit) {
  app_.MainSettings->Configuration.TerminateAfterWait = true;
  app_.MainSettings->Configuration.CloseProcessWait = 0;
  processes.running[kTool] = {7, 1};
  // The zero wait must not move the clock, so this start value also serves for the second
  // measurement below.
  const uint64_t start = clock_.now;
  EXPECT_EQ(Run(L"peq|" + kTool), Seen({kNotCompleted, kTerminating, L"find " + kTool, L"close 7 0", L"terminate 7"}));
  EXPECT_EQ(clock_.now, start);

  app_.MainSettings->Configuration.CloseProcessWait = -1;
  processes.running[kTool] = {7, 86'400'000};
  EXPECT_EQ(Run(L"peq|" + kTool), Seen({L"find " + kTool, L"close 7 -1"}));
  EXPECT_EQ(clock_.now - start, 86'400'000u);
}

TEST_F(ProcessSectionsTest, AProcessThatCannotBeOpenedIsAskedButNotWaitedFor) {
  app_.MainSettings->Configuration.TerminateAfterWait = true;
  processes.running[kTool] = {7, std::nullopt, false};
  const uint64_t start = clock_.now;
  EXPECT_EQ(Run(L"peq|" + kTool), Seen({L"find " + kTool, L"close 7 3000"}));
  EXPECT_EQ(clock_.now, start);
}

TEST_F(ProcessSectionsTest, OnlyTheProgramWideSettingsApply) {
  auto category = std::make_shared<TCategoryInfo>();
  // Category and preset both ask for 5 and termination, yet the close call carries 3000 and no
  // terminate follows.
  category->Configuration.CloseProcessWait = 5;
  category->Configuration.TerminateAfterWait = true;
  run_.CurrentPreset = std::make_shared<TPresetInfo>();
  run_.CurrentPreset->Category = category;
  run_.CurrentPreset->Configuration.CloseProcessWait = 5;
  run_.CurrentPreset->Configuration.TerminateAfterWait = true;
  processes.running[kTool] = {7, std::nullopt};
  EXPECT_EQ(Run(L"peq|" + kTool), Seen({kNotCompleted, L"find " + kTool, L"close 7 3000"}));
}

TEST_F(ProcessSectionsTest, WithoutServicesNothingIsDone) {
  app_.Services.processes = nullptr;
  app_.Services.shell = nullptr;
  EXPECT_EQ(Run(L"per|" + kTool), Seen());
  EXPECT_EQ(Run(L"pso|a.txt"), Seen());
  // The unknown action is reported even with no service set, so that check does not depend on one.
  EXPECT_EQ(Run(L"pez|" + kTool), Seen({kNotImplemented}));
}

}  // namespace
}  // namespace zv
