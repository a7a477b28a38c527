#include "foundation/LineDiff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {
namespace {

std::wstring Diff(std::wstring_view before, std::wstring_view after, int context = 1) {
  return UnifiedDiffHunks(before, after, context);
}

std::wstring Joined(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) text += line + L"\n";
  return text;
}

TEST(LineDiff, HunksAsDiffPrintsThem) {
  struct Case {
    const wchar_t* before;
    const wchar_t* after;
    const wchar_t* hunks;
  } cases[] = {
      {L"a\nb\nc\n", L"a\nb\nc\n", L""},
      {L"a\r\nb\r\n", L"a\nb", L""},  // line breaks are not compared
      {L"a\r\nb\nc", L"a\nB\nc\n", L"@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n"},
      {L"x", L"x\ny", L"@@ -1,1 +1,2 @@\n x\n+y\n"},
      {L"a\nb\nc\n", L"a\nB\nc\n", L"@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n"},
      {L"", L"x\n", L"@@ -0,0 +1,1 @@\n+x\n"},
      {L"x\ny\n", L"", L"@@ -1,2 +0,0 @@\n-x\n-y\n"},
      {L"a\nb\n", L"a\nb\nc\n", L"@@ -2,1 +2,2 @@\n b\n+c\n"},
      // Changes further apart than two contexts make two hunks.
      {L"1\n2\n3\n4\n5\n6\n", L"one\n2\n3\n4\n5\nsix\n",
       L"@@ -1,2 +1,2 @@\n-1\n+one\n 2\n@@ -5,2 +5,2 @@\n 5\n-6\n+six\n"},
      {L"1\n2\n3\n4\n", L"one\n2\n3\nfour\n", L"@@ -1,4 +1,4 @@\n-1\n+one\n 2\n 3\n-4\n+four\n"},
      // A moved line: the shortest script keeps the most lines.
      {L"a\nb\nc\nd\n", L"b\nc\nd\na\n", L"@@ -1,2 +1,1 @@\n-a\n b\n@@ -4,1 +3,2 @@\n d\n+a\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Diff(c.before, c.after), c.hunks) << c.before << L" -> " << c.after;
}

TEST(LineDiff, FewChangesInALongTextStayCheap) {
  std::wstring before, after;
  for (int i = 0; i < 100000; ++i) {
    before += L"key" + std::to_wstring(i) + L"=0\n";
    after += L"key" + std::to_wstring(i) + (i % 1000 == 0 ? L"=1\n" : L"=0\n");
  }
  const std::wstring hunks = UnifiedDiffHunks(before, after, 0);
  EXPECT_EQ(std::count(hunks.begin(), hunks.end(), L'@'), 100 * 4);
  EXPECT_NE(hunks.find(L"@@ -1001,1 +1001,1 @@\n-key1000=0\n+key1000=1\n"), std::wstring::npos);
}

// The lines of `before` with `hunks` applied, as patch would: every context
// and removed line must be where the hunk says.
std::vector<std::wstring> Patch(const std::vector<std::wstring_view>& before, const std::wstring& hunks) {
  std::vector<std::wstring> out;
  size_t next = 0;  // the first line of before not yet copied
  for (const std::wstring_view line : SplitTextLines(hunks)) {
    if (line.starts_with(L"@@ -")) {
      size_t start = std::stoul(std::wstring(line.substr(4)));
      const size_t count = std::stoul(std::wstring(line.substr(line.find(L',') + 1)));
      if (count > 0) --start;  // an empty range is numbered by the line before it
      while (next < start) out.emplace_back(before.at(next++));
    } else if (line[0] == L'+') {
      out.emplace_back(line.substr(1));
    } else {
      EXPECT_EQ(before.at(next), line.substr(1)) << "line " << next + 1;
      if (line[0] == L' ') out.emplace_back(line.substr(1));
      ++next;
    }
  }
  while (next < before.size()) out.emplace_back(before.at(next++));
  return out;
}

// Texts of many repeated lines and some unique ones, changed in many places
// by replacing, inserting (lines and long blocks), removing and moving
// lines: the hunks must turn each before into its after.
TEST(LineDiff, HunksTurnBeforeIntoAfter) {
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t below) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 8) % below;
  };
  const wchar_t* repeated[] = {L"", L"; comment", L"[S]", L"k=1"};
  for (int round = 0; round < 40; ++round) {
    std::vector<std::wstring> before;
    const uint32_t lines = 1 + next(round < 20 ? 30 : 3000);
    for (uint32_t i = 0; i < lines; ++i)
      before.push_back(next(3) ? L"line " + std::to_wstring(i) : std::wstring(repeated[next(4)]));
    std::vector<std::wstring> after = before;
    for (uint32_t edits = next(lines / 4 + 2); edits > 0; --edits) {
      const size_t at = next(static_cast<uint32_t>(after.size()) + 1);
      switch (next(4)) {
        case 0: after.insert(after.begin() + at, repeated[next(4)]); break;
        case 1: after.insert(after.begin() + at, L"new " + std::to_wstring(edits)); break;
        case 2:
          if (at < after.size()) after.erase(after.begin() + at);
          break;
        default:
          if (at < after.size()) std::rotate(after.begin() + at / 2, after.begin() + at, after.begin() + at + 1);
      }
    }
    if (round % 4 == 3) {  // a changed stretch too long to read side by side
      const size_t at = next(static_cast<uint32_t>(after.size()) + 1);
      for (uint32_t n = 450 + next(300); n > 0; --n) after.insert(after.begin() + at, L"block " + std::to_wstring(n));
    }
    const std::vector<std::wstring_view> a(before.begin(), before.end());
    for (int context : {0, 3})
      EXPECT_EQ(Patch(a, UnifiedDiffHunks(Joined(before), Joined(after), context)), after) << "round " << round;
  }
}

// Stretches with no line in common: a new file, an emptied one, a file
// rewritten through and through. Each side must be shown whole, and the
// walk must not keep a frontier per change (which would not fit in memory).
TEST(LineDiff, StretchesWithNothingInCommon) {
  auto numbered = [](const wchar_t* prefix, int count) {
    std::vector<std::wstring> lines;
    for (int i = 0; i < count; ++i) lines.push_back(prefix + std::to_wstring(i));
    return lines;
  };
  struct Case {
    std::vector<std::wstring> before, after;
  } cases[] = {
      {{}, numbered(L"new ", 100000)},
      {numbered(L"old ", 100000), {}},
      {numbered(L"old ", 20000), numbered(L"new ", 20000)},
      {numbered(L"old ", 3), numbered(L"new ", 2)},
  };
  for (const Case& c : cases) {
    const std::vector<std::wstring_view> a(c.before.begin(), c.before.end());
    const std::wstring hunks = UnifiedDiffHunks(Joined(c.before), Joined(c.after), 3);
    EXPECT_EQ(Patch(a, hunks), c.after) << c.before.size() << " -> " << c.after.size();
    EXPECT_EQ(std::count(hunks.begin(), hunks.end(), L'\n'), 1 + c.before.size() + c.after.size());
  }
}

// Lines compared as their bytes give the hunks of the decoded lines.
TEST(LineDiff, BytesGiveTheHunksOfTheirText) {
  const std::string before = "[S]\r\nk=caf\xC3\xA9\r\n\r\nx=1\r\ny=2\r\n", after = "[S]\r\nk=th\xC3\xA9\r\n\r\nx=1\r\n";
  auto decode = [](std::string_view line) { return std::wstring(line.begin(), line.end()); };
  const std::wstring hunks = UnifiedDiffHunks(before, after, decode, 1);
  EXPECT_EQ(hunks, UnifiedDiffHunks(decode(before), decode(after), 1));
  EXPECT_EQ(hunks.substr(0, 16), L"@@ -1,5 +1,4 @@\n");
}

// A change near every section of a long file, as a save that moves each
// blank line below the comment after it makes: every hunk stays small.
TEST(LineDiff, ManyChangesThroughALongText) {
  std::wstring before, after;
  for (int s = 0; s < 1000; ++s) {
    const std::wstring comment = L"; section " + std::to_wstring(s) + L"\n";
    const std::wstring header = L"[S" + std::to_wstring(s) + L"]\n";
    std::wstring keys;
    for (int k = 0; k < 50; ++k) keys += L"k" + std::to_wstring(k) + L"=" + std::to_wstring(s) + L"\n";
    before += L"\n" + comment + header + keys;
    after += comment + L"\n" + header + keys;
  }
  const std::wstring hunks = UnifiedDiffHunks(before, after, 0);
  EXPECT_EQ(std::count(hunks.begin(), hunks.end(), L'@'), 2000 * 4);
  EXPECT_EQ(hunks.substr(0, 40), L"@@ -1,1 +0,0 @@\n-\n@@ -2,0 +2,1 @@\n+\n@@ -");
}

}  // namespace
}  // namespace zv
