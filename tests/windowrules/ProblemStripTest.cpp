// The strip of a preset's problems: the preset's own lines by number, an
// included file's by name, five at most and then how many more.

#include "windowrules/ProblemStrip.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

const std::wstring kPreset = L"C:\\Presets\\Cat\\p.zv";

TPresetProblem Own(int line, const wchar_t* message) { return {kPreset, line, message}; }

TEST(ProblemStrip, OneLinePerProblemAndTheRestCounted) {
  struct Case {
    std::vector<TPresetProblem> problems;
    std::wstring strip;
  };
  // For another file only the name is shown, without its folder, followed by the line if there is
  // one. Five problems fill the strip without a count; with seven, the sixth line says 7 - 5 = 2
  // more.
  const std::vector<Case> cases = {
      {{}, L""},
      {{Own(12, L"unknown operation \"iQ\"")}, L"line 12: unknown operation \"iQ\""},
      {{Own(0, L"cannot be read")}, L"cannot be read"},
      {{{L"C:\\Presets\\Cat\\common.inc", 3, L"no section command in [x]"}},
       L"common.inc, line 3: no section command in [x]"},
      {{{L"C:\\Presets\\Cat\\gone.inc", 0, L"cannot be read"}}, L"gone.inc: cannot be read"},
      {{Own(1, L"a"), Own(2, L"b"), Own(3, L"c"), Own(4, L"d"), Own(5, L"e")},
       L"line 1: a\r\nline 2: b\r\nline 3: c\r\nline 4: d\r\nline 5: e"},
      {{Own(1, L"a"), Own(2, L"b"), Own(3, L"c"), Own(4, L"d"), Own(5, L"e"), Own(6, L"f"), Own(7, L"g")},
       L"line 1: a\r\nline 2: b\r\nline 3: c\r\nline 4: d\r\nline 5: e\r\nand 2 more"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProblemStripText(c.problems, kPreset, L"and %s more"), c.strip);
  }
}

TEST(ProblemStrip, TheCountGoesWhereTheTranslationPutsIt) {
  // Seven equal problems are still counted one by one: five are listed and 2 remain, with no
  // merging of repeats.
  std::vector<TPresetProblem> problems(7, Own(1, L"a"));
  const std::wstring strip = ProblemStripText(problems, kPreset, L"и ещё %s");
  EXPECT_TRUE(strip.ends_with(L"\r\nи ещё 2")) << strip;
}

}  // namespace
}  // namespace zv
