#include "foundation/LineDiff.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

std::wstring Diff(std::wstring_view before, std::wstring_view after, int context = 1) {
  return UnifiedDiffHunks(SplitTextLines(before), SplitTextLines(after), context);
}

TEST(LineDiff, HunksAsDiffPrintsThem) {
  struct Case {
    const wchar_t* before;
    const wchar_t* after;
    const wchar_t* hunks;
  } cases[] = {
      {L"a\nb\nc\n", L"a\nb\nc\n", L""},
      {L"a\r\nb\r\n", L"a\nb", L""},  // line breaks are not compared
      {L"a\nb\nc\n", L"a\nB\nc\n", L"@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n"},
      {L"", L"x\n", L"@@ -0,0 +1,1 @@\n+x\n"},
      {L"x\ny\n", L"", L"@@ -1,2 +0,0 @@\n-x\n-y\n"},
      {L"a\nb\n", L"a\nb\nc\n", L"@@ -2,1 +2,2 @@\n b\n+c\n"},
      // Changes further apart than two contexts make two hunks.
      {L"1\n2\n3\n4\n5\n6\n", L"one\n2\n3\n4\n5\nsix\n", L"@@ -1,2 +1,2 @@\n-1\n+one\n 2\n@@ -5,2 +5,2 @@\n 5\n-6\n+six\n"},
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
  const std::wstring hunks = UnifiedDiffHunks(SplitTextLines(before), SplitTextLines(after), 0);
  EXPECT_EQ(std::count(hunks.begin(), hunks.end(), L'@'), 100 * 4);
  EXPECT_NE(hunks.find(L"@@ -1001,1 +1001,1 @@\n-key1000=0\n+key1000=1\n"), std::wstring::npos);
}

}  // namespace
}  // namespace zv
