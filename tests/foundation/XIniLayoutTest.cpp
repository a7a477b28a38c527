#include <gtest/gtest.h>

#include <random>

#include "foundation/XIniLayout.h"

namespace zv {
namespace {

// A text of random lines of the kinds INI files hold, with line breaks of
// every kind, and the lines a document holds for it (without blank lines).
struct RandomIni {
  std::string text;
  std::vector<std::string> lines;
};

RandomIni MakeRandomIni(std::mt19937& random) {
  static const char* const kLines[] = {"[S]", "[T] ; note ", "  [U]", ";[Old]", "; comment", "#other", "\tk = 1 ",
                                       "k=2", "  name = x", "+Paths=a", "", "   ", "x"};
  static const char* const kEols[] = {"\n", "\r\n", "\r"};
  RandomIni ini;
  const int count = std::uniform_int_distribution<int>(0, 40)(random);
  for (int j = 0; j < count; ++j) {
    const std::string line = kLines[random() % std::size(kLines)];
    ini.text += line;
    if (j + 1 < count || random() % 4 != 0) ini.text += kEols[random() % (random() % 3 == 0 ? 3 : 1)];
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    const std::string content = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
    ini.lines.push_back(content[0] == '[' || content.starts_with(";[") ? NormalHeader<char>(line.substr(first))
                                                                       : content);
  }
  return ini;
}

// Changes of every kind a document makes: lines changed, removed, added
// (keys and sections), in one place or several.
void EditRandomly(std::vector<std::string>& lines, std::mt19937& random) {
  static const char* const kNew[] = {"k=changed", "new=1", "[New]", "; c", "name = x"};
  const int edits = std::uniform_int_distribution<int>(1, 4)(random);
  for (int e = 0; e < edits; ++e) {
    const size_t at = lines.empty() ? 0 : random() % (lines.size() + 1);
    switch (random() % 4) {
      case 0:
        if (at < lines.size()) lines[at] = kNew[random() % std::size(kNew)];
        break;
      case 1:
        lines.erase(lines.begin() + static_cast<ptrdiff_t>(at),
                    lines.begin() + static_cast<ptrdiff_t>(std::min(lines.size(), at + 1 + random() % 3)));
        break;
      case 2:
        lines.insert(lines.begin() + static_cast<ptrdiff_t>(at), kNew[random() % std::size(kNew)]);
        break;
      default:
        lines.insert(lines.end(), {"[Added]", "a=1"});
    }
  }
}

// The save that compares only the lines between the first and the last
// that differ writes what comparing every line writes.
TEST(XIniLayout, ComparingTheChangedPartWritesWhatComparingAllWrites) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 3000; ++round) {
    RandomIni ini = MakeRandomIni(random);
    std::vector<std::string> edited = ini.lines;
    if (round % 10 != 0) EditRandomly(edited, random);
    const std::vector<std::string_view> now(edited.begin(), edited.end());
    SCOPED_TRACE(testing::Message() << "round " << round << ": " << testing::PrintToString(ini.text));
    ASSERT_EQ(KeptLayoutText<char>(ini.text, now, "\n"), KeptLayoutTextComparingAll<char>(ini.text, now, "\n"));
  }
}

// One line changed far inside a large file: the rest is copied as it was,
// the lead first.
TEST(XIniLayout, OneChangeInALargeFileKeepsEverythingElse) {
  std::string text;
  std::vector<std::string> lines;
  for (int s = 0; s < 200; ++s) {
    text += "[S" + std::to_string(s) + "]\r\n\tk = " + std::to_string(s) + "\r\n\r\n";
    lines.push_back("[S" + std::to_string(s) + "]");
    lines.push_back("k = " + std::to_string(s));
  }
  lines[201] = "k = changed";
  const std::vector<std::string_view> now(lines.begin(), lines.end());
  std::string expected = text;
  expected.replace(expected.find("k = 100\r\n"), 7, "k = changed");
  EXPECT_EQ(KeptLayoutText<char>(text, now, "\n", "\xEF\xBB\xBF"), "\xEF\xBB\xBF" + expected);
}

}  // namespace
}  // namespace zv
