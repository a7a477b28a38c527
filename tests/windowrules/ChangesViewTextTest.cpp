#include "windowrules/ChangesViewText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

using K = ChangeLineKind;

std::vector<K> KindsOf(const std::wstring& report) {
  std::vector<K> kinds;
  for (const ChangeLine& line : ChangeReportLines(report)) kinds.push_back(line.kind);
  return kinds;
}

// Each line of a report with the kind the view colours it by; in a hunk
// the lines are counted, so "-- x" removed reads "--- x" and stays red.
TEST(ChangesViewText, EachReportLineHasItsKind) {
  const std::wstring report =
      L"Changes:\n"
      L"--- /a.ini\n+++ /a.ini\n"
      L"@@ -1,3 +1,3 @@\n [S]\n--- comment\n++++ new\n \n"
      L"created file /b.txt (1 byte)\n"
      L"[HKEY_CURRENT_USER\\Software\\X]\n; new key\n-\"A\"=\"1\"\n+\"A\"=\"2\"\n"
      L"close process /p\n";
  const std::vector<K> expected = {K::kTitle,   K::kFileHead, K::kFileHead, K::kHunkHead, K::kSame,
                                   K::kRemoved, K::kAdded,    K::kSame,     K::kPlain,    K::kKeyHead,
                                   K::kPlain,   K::kRemoved,  K::kAdded,    K::kPlain};
  std::wstring texts;
  for (const ChangeLine& line : ChangeReportLines(report)) texts += std::wstring(line.text) + L"\n";
  EXPECT_EQ(KindsOf(report), expected);
  EXPECT_EQ(texts, report);
}

// A hunk ends after the lines its head counts ("-a" alone counts one), so a
// file head that follows is one again, also after a hunk that held more
// lines than it said.
TEST(ChangesViewText, AHunkEndsAfterItsLines) {
  const struct {
    const wchar_t* report;
    std::vector<K> kinds;
  } cases[] = {
      {L"@@ -1,2 +0,0 @@\n-x\n-y\n--- /c.ini\n", {K::kHunkHead, K::kRemoved, K::kRemoved, K::kFileHead}},
      {L"@@ -1 +1 @@\n-x\n+y\n--- /c.ini\n", {K::kHunkHead, K::kRemoved, K::kAdded, K::kFileHead}},
      {L"@@ -1,1 +1,1 @@\n-x\n-y\n+z\n--- /c.ini\n", {K::kHunkHead, K::kRemoved, K::kRemoved, K::kAdded, K::kFileHead}},
  };
  for (const auto& c : cases) EXPECT_EQ(KindsOf(c.report), c.kinds) << c.report;
}

// The rich text: a fixed-pitch font, the report's lines in their colours,
// then the log in grey; text that looks like RTF stays text.
TEST(ChangesViewText, RichTextColoursTheReportAndGreysTheLog) {
  TPresetCheck check;
  check.log = {L" > Applying preset \"{p}.zv\".", L"[im|C:\\a.ini|General]"};
  const std::string rtf = ChangesViewRtf(check);
  EXPECT_NE(rtf.find("Courier New"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\b No changes.\\b0\\par"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\cf4  > Applying preset \"\\{p\\}.zv\".\\par [im|C:\\\\a.ini|General]\\par"), std::string::npos)
      << rtf;
}

}  // namespace
}  // namespace zv
