#include "progress/LogSinks.h"

#include <gtest/gtest.h>

#include "platform/Console.h"
#include "platform/Text.h"
#include "support/NoPlainFiles.h"
#include "support/TempDir.h"

namespace zv {
namespace {

// The log file is opened when the switch is read: a FIFO with no reader is
// refused at once rather than waited for, and a place where no line can be
// written is said once on standard error; the lines after it are dropped.
TEST(LogFileSink, APlaceNoLogCanBeWrittenToIsToldOnce) {
  test::TempDir dir;
  std::vector<std::wstring> places = {dir.path(), dir.Path(L"none\\run.log")};
#ifndef _WIN32
  places.push_back(test::NoPlainFiles(dir)[0]);  // a FIFO
  places.push_back(L"/dev/full");
#endif
  for (const std::wstring& place : places) {
    testing::internal::CaptureStderr();
    LogFileSink sink(SystemFileSystem(), place);
    sink.OnLogLine(L"first");
    sink.OnLogLine(L"second");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zarvo: the log could not be written to " + WideToUtf8(place) + "\n");
    EXPECT_TRUE(sink.Failed()) << place;
  }
  LogFileSink log(SystemFileSystem(), dir.Path(L"run.log"));
  log.OnLogLine(L"first");
  log.OnLogLine(L"second");
  EXPECT_FALSE(log.Failed());
  EXPECT_EQ(dir.ReadBytes(L"run.log"), WideToUtf8(std::wstring(L"first") + kLineEnd + L"second" + kLineEnd));
}

}  // namespace
}  // namespace zv
