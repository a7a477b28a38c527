/*
 * Checks how a shell verb and a file name become the argument list of a desktop command; an empty
 * list means that the verb has none.
 */
#include <gtest/gtest.h>

#include "platform/posix/PosixShell.h"

namespace zv {
namespace {

TEST(PosixShellTest, VerbsMapToTheDesktopsTools) {
  using Command = std::vector<std::string>;
  // A leading dash gets "./" in front, so that the tool cannot take the file name for an option.
  const std::tuple<const wchar_t*, const wchar_t*, Command> cases[] = {
      {L"", L"/docs/readme.txt", {"xdg-open", "/docs/readme.txt"}},
      {L"open", L"docs\\read me.txt", {"xdg-open", "docs/read me.txt"}},
      {L"edit", L"/a.ini", {"xdg-open", "/a.ini"}},
      {L"explore", L"/docs/", {"xdg-open", "/docs/"}},
      {L"print", L"/docs/r\u00E9sum\u00E9.txt", {"lp", "/docs/r\xC3\xA9sum\xC3\xA9.txt"}},
      {L"find", L"/docs/", {}},
      {L"runas", L"/bin/sh", {}},
      {L"open", L"-rf", {"xdg-open", "./-rf"}},
      {L"print", L"--help", {"lp", "./--help"}},
  };
  for (const auto& [verb, file, command] : cases)
    EXPECT_EQ(ShellCommandOf(verb, file), command) << verb << L" " << file;
}

}  // namespace
}  // namespace zv
