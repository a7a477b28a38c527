#include <gtest/gtest.h>

#include "platform/CommandLine.h"

namespace zv {
namespace {

struct SplitCase {
  const wchar_t* parameters;
  std::vector<std::wstring> arguments;
};

TEST(CommandLineTest, SplitsTheWayTheWindowsRuntimeDoes) {
  const SplitCase cases[] = {
      {L"", {}},
      {L" \t ", {}},
      {L"  a\tb  c ", {L"a", L"b", L"c"}},
      {L"\"two words\" x", {L"two words", L"x"}},
      {L"pre\"fix  in\"side", {L"prefix  inside"}},
      {L"a\\b\\\\c", {L"a\\b\\\\c"}},  // backslashes without a quote stay
      {L"a\\\\\"b c\"", {L"a\\b c"}},  // 2n backslashes: n, and the quote opens
      {L"a\\\"b c", {L"a\"b", L"c"}},  // 2n+1 backslashes: n and a literal quote
      {L"a\\\\\\\"b", {L"a\\\"b"}},    // three backslashes and a quote
      {L"\"C:\\dir\\\\\" next", {L"C:\\dir\\", L"next"}},
      {L"\"say \"\"hi\"\" now\"", {L"say \"hi\" now"}},  // two quotes inside quotes
      {L"\"\" x", {L"", L"x"}},                          // an empty quoted argument counts
      {L"x\"\"y", {L"xy"}},
      {L"\"open ended", {L"open ended"}},
      {L"$HOME;rm -rf x|y", {L"$HOME;rm", L"-rf", L"x|y"}},  // nothing a shell would read
  };
  for (const SplitCase& c : cases) EXPECT_EQ(SplitWindowsArguments(c.parameters), c.arguments) << c.parameters;
}

TEST(CommandLineTest, QuotesOnlyAProgramPathWithBlanks) {
  EXPECT_EQ(BuildCommandLine(L"C:\\Tools\\x.exe", L"-a b"), L"C:\\Tools\\x.exe -a b");
  EXPECT_EQ(BuildCommandLine(L"C:\\Program Files\\Tool\\tool.exe", L"-silent"),
            L"\"C:\\Program Files\\Tool\\tool.exe\" -silent");
  EXPECT_EQ(BuildCommandLine(L"C:\\x.exe", L""), L"C:\\x.exe ");
}

}  // namespace
}  // namespace zv
