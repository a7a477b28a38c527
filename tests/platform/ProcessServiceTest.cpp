// Real processes: a helper program built beside the test binary is copied to
// a fresh folder (so each test finds only its own), started, found, closed,
// terminated and started again, through the engine and the system services.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "interpreter/ProcessSections.h"
#include "platform/Clock.h"
#include "platform/HostFiles.h"
#include "platform/ProcessService.h"
#include "platform/Text.h"
#include "support/AppFixture.h"

namespace zv {
namespace {

#ifdef _WIN32
const std::wstring kChildName = L"zarvo_test_child.exe";
#else
const std::wstring kChildName = L"zarvo_test_child";
#endif

// A bound for things that happen at once unless something is broken; the
// tests never measure time.
constexpr uint64_t kPatienceMilliseconds = 30'000;

// Tests the condition before the clock, so one that already holds returns at once, then looks
// again every 20 ms. False means that the bound has passed.
bool WaitUntil(const std::function<bool()>& condition) {
  const uint64_t start = SystemClock().NowMilliseconds();
  while (!condition()) {
    if (SystemClock().NowMilliseconds() - start > kPatienceMilliseconds) return false;
    SystemClock().Sleep(20);
  }
  return true;
}

// Points the engine at the system's clock and process service, so the sections a test runs act on
// real processes, which the test then looks up through the same service.
class ProcessServiceTest : public test::AppFixture {
 protected:
  ProcessServiceTest() {
    // The path in child is ready here, since member initialisers run before the constructor's body
    // and dir_ belongs to the base. copy_file throws if the helper has not been built.
    std::filesystem::copy_file(NativePath(ProgramFolder() + kChildName), NativePath(child));
    app_.Services.clock = &SystemClock();
    app_.Services.processes = processes.get();
  }

  ~ProcessServiceTest() override {
    // More than one child can be left, so the search is repeated until it finds none. Waiting for
    // each to end keeps the next search from finding it again, and Windows would not delete the
    // program file of a running process with its folder.
    for (ProcessId id; (id = processes->FindProcessByPath(child)) != kNoProcess;) {
      auto process = processes->OpenProcessHandle(id);
      if (!process) break;
      process->Terminate();
      WaitUntil([&] { return process->HasEnded(); });
    }
  }

  // The parameters that make the child record its arguments in `tag`.args and
  // create `tag`.ready once it can be asked to close.
  std::wstring ChildParameters(const std::wstring& tag, const std::wstring& more = L"") {
    // The paths are quoted because the temporary folder may have spaces in its name. What is in
    // more goes in as it stands, so a test can do its own quoting.
    return L"--record \"" + dir_.Path(tag + L".args") + L"\" --ready \"" + dir_.Path(tag + L".ready") + L"\" " + more;
  }

  // Returns only once the child can be asked to close; a request sent sooner could be lost. If the
  // start fails, && skips the wait.
  bool StartChild(const std::wstring& tag, const std::wstring& more = L"") {
    return processes->StartProgram(child, ChildParameters(tag, more)) && WaitForChild(tag);
  }

  bool WaitForChild(const std::wstring& tag) {
    return WaitUntil([&] { return dir_.Exists(tag + L".ready"); });
  }

  bool ChildGone() {
    return WaitUntil([&] { return processes->FindProcessByPath(child) == kNoProcess; });
  }

  // The log lines after the section's header.
  std::vector<std::wstring> Run(const std::wstring& name) {
    // Old lines have to go first, so that the line skipped below is this section's header. At
    // least that one line must be logged, or begin() + 1 would pass the end.
    log_.lines.clear();
    ProcessSection(run_, name, {}, dir_.path(), L"");
    return std::vector<std::wstring>(log_.lines.begin() + 1, log_.lines.end());
  }

  void SetWait(int32_t milliseconds, bool terminateAfterWait) {
    app_.MainSettings->Configuration.CloseProcessWait = milliseconds;
    app_.MainSettings->Configuration.TerminateAfterWait = terminateAfterWait;
  }

  std::wstring child = dir_.Path(kChildName);
  std::unique_ptr<ProcessService> processes = NewSystemProcessService();
};

using Lines = std::vector<std::wstring>;
const std::wstring kNotCompleted = L" > Failed to properly complete the process.";
const std::wstring kTerminating = L" > Terminating the process.";

TEST_F(ProcessServiceTest, StartedProgramsGetTheirParametersSplitTheWindowsWay) {
  // The quotes around the two words group them and vanish, while the backslash makes the next
  // quote a literal one. $HOME;x must arrive unchanged, which it would not if a shell read the
  // command line.
  ASSERT_TRUE(StartChild(L"first", L"one \"two words\" three\\\"q $HOME;x"));
  EXPECT_EQ(dir_.ReadBytes(L"first.args"), "--record\n" + WideToUtf8(dir_.Path(L"first.args")) + "\n--ready\n" +
                                               WideToUtf8(dir_.Path(L"first.ready")) +
                                               "\none\ntwo words\nthree\"q\n$HOME;x\n");
}

TEST_F(ProcessServiceTest, TheChildIsFoundByItsPathOnly) {
  ASSERT_TRUE(StartChild(L"first"));
  EXPECT_NE(processes->FindProcessByPath(child), kNoProcess);
  EXPECT_EQ(processes->FindProcessByPath(dir_.Path(L"other") + kChildName), kNoProcess);
#ifdef _WIN32
  std::wstring upper = child;
  // Raises a to z only, the letters whose case the path comparison ignores.
  for (wchar_t& c : upper) c = (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
  EXPECT_NE(processes->FindProcessByPath(upper), kNoProcess);
#endif
}

TEST_F(ProcessServiceTest, QuitClosesAChildThatHonoursTheRequest) {
  // With termination off, the child can only be gone because it honoured the request.
  SetWait(20'000, false);
  ASSERT_TRUE(StartChild(L"first"));
  EXPECT_EQ(Run(L"peq|" + child), Lines());
  // Asked once without polling: the section must not return before the child has ended.
  EXPECT_EQ(processes->FindProcessByPath(child), kNoProcess);
}

TEST_F(ProcessServiceTest, AChildThatIgnoresTheRequestIsTerminatedAfterTheWait) {
  SetWait(300, true);
  ASSERT_TRUE(StartChild(L"first", L"--ignore-close"));
  EXPECT_EQ(Run(L"peq|" + child), Lines({kNotCompleted, kTerminating}));
  EXPECT_TRUE(ChildGone());
}

TEST_F(ProcessServiceTest, WithoutTerminateAfterWaitItKeepsRunningUntilTerminated) {
  SetWait(300, false);
  ASSERT_TRUE(StartChild(L"first", L"--ignore-close"));
  EXPECT_EQ(Run(L"peq|" + child), Lines({kNotCompleted}));
  EXPECT_NE(processes->FindProcessByPath(child), kNoProcess);
  // The same child that ignored the close request has to end here, with nothing logged.
  EXPECT_EQ(Run(L"pet|" + child), Lines());
  EXPECT_TRUE(ChildGone());
}

TEST_F(ProcessServiceTest, RestartClosesTheChildAndStartsItAgain) {
  SetWait(20'000, false);
  ASSERT_TRUE(StartChild(L"first"));
  // The text after the second bar becomes the new child's parameters. It needs a tag of its own,
  // because first.ready is still there and would end the wait below at once.
  EXPECT_EQ(Run(L"per|" + child + L"|" + ChildParameters(L"second", L"again")), Lines());
  ASSERT_TRUE(WaitForChild(L"second"));
  // The line breaks on both sides make this match a whole argument and not part of a path.
  EXPECT_NE(dir_.ReadBytes(L"second.args").find("\nagain\n"), std::string::npos);
  EXPECT_NE(processes->FindProcessByPath(child), kNoProcess);
}

TEST_F(ProcessServiceTest, AProgramThatCannotStartIsReported) {
  const std::wstring missing = dir_.Path(L"missing.exe");
  EXPECT_EQ(Run(L"pee|" + missing + L"|-a"), Lines({L"Failed to create process \"" + missing + L"\""}));
  dir_.WriteText(L"not-a-program.exe", L"text");
  // This file exists, so the failure comes from the start itself. The bare name is reported as a
  // full path in the folder given to the section.
  EXPECT_EQ(Run(L"pee|not-a-program.exe"),
            Lines({L"Failed to create process \"" + dir_.Path(L"not-a-program.exe") + L"\""}));
}

}  // namespace
}  // namespace zv
