#include "windowrules/ChangesViewText.h"

#include <cwctype>

#include "about/RtfWriter.h"
#include "runner/ChangeReport.h"
#include "foundation/LineDiff.h"

namespace zv {
namespace {

// The line count after `prefix` in a hunk head: "-a,b" gives b, and "-a"
// alone gives 1, as unified diffs leave out a count of one.
size_t HunkCount(std::wstring_view head, wchar_t prefix) {
  const size_t sign = head.find(prefix, 2);
  if (sign == std::wstring_view::npos) return 0;
  size_t i = sign + 1;
  while (i < head.size() && std::iswdigit(head[i])) ++i;
  if (i == head.size() || head[i] != L',') return 1;
  size_t count = 0;
  for (++i; i < head.size() && std::iswdigit(head[i]); ++i) count = count * 10 + static_cast<size_t>(head[i] - L'0');
  return count;
}

// Counts `line` off the hunk when the hunk still has room for it: a context
// line takes one of each side, a removed or added line one of its own side.
bool TakeHunkLine(std::wstring_view line, size_t& oldLeft, size_t& newLeft) {
  if (line.empty()) return false;
  const bool old = line[0] == L'-' || line[0] == L' ';
  const bool now = line[0] == L'+' || line[0] == L' ';
  if ((!old && !now) || (old && oldLeft == 0) || (now && newLeft == 0)) return false;
  oldLeft -= old ? 1 : 0;
  newLeft -= now ? 1 : 0;
  return true;
}

// Lines outside a hunk.
ChangeLineKind KindOutsideHunks(std::wstring_view line) {
  if (line == L"Changes:" || line == L"No changes.") return ChangeLineKind::kTitle;
  if (line.starts_with(L"--- ") || line.starts_with(L"+++ ")) return ChangeLineKind::kFileHead;
  if (line.starts_with(L"@@ -")) return ChangeLineKind::kHunkHead;
  if (line.starts_with(L"[")) return ChangeLineKind::kKeyHead;
  if (line.starts_with(L"-")) return ChangeLineKind::kRemoved;
  if (line.starts_with(L"+")) return ChangeLineKind::kAdded;
  return ChangeLineKind::kPlain;
}

struct LineStyle {
  const char* on;
  const char* off;
};

// Colours of the table below: 1 red, 2 green, 3 blue, 4 grey.
LineStyle StyleOf(ChangeLineKind kind) {
  switch (kind) {
    case ChangeLineKind::kTitle:
    case ChangeLineKind::kFileHead:
    case ChangeLineKind::kKeyHead: return {"\\b", "\\b0"};
    case ChangeLineKind::kHunkHead: return {"\\cf3", "\\cf0"};
    case ChangeLineKind::kRemoved: return {"\\cf1", "\\cf0"};
    case ChangeLineKind::kAdded: return {"\\cf2", "\\cf0"};
    case ChangeLineKind::kSame:
    case ChangeLineKind::kPlain: break;
  }
  return {"", ""};
}

constexpr char kFontsAndColours[] =
    "{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}"
    "{\\colortbl;\\red192\\green0\\blue0;\\red0\\green128\\blue0;\\red0\\green0\\blue192;\\red112\\green112\\blue112;}"
    "\\f0\\fs20\\li100";  // an indent of 100 twips: lines at the very edge are hard to read

}  // namespace

std::vector<ChangeLine> ChangeReportLines(std::wstring_view report) {
  std::vector<ChangeLine> lines;
  size_t oldLeft = 0, newLeft = 0;  // lines of the hunk still to come
  for (const std::wstring_view line : SplitTextLines(report)) {
    ChangeLineKind kind = ChangeLineKind::kSame;
    if (TakeHunkLine(line, oldLeft, newLeft)) {
      if (line[0] == L'-') kind = ChangeLineKind::kRemoved;
      if (line[0] == L'+') kind = ChangeLineKind::kAdded;
    } else {
      oldLeft = newLeft = 0;
      kind = KindOutsideHunks(line);
      if (kind == ChangeLineKind::kHunkHead) oldLeft = HunkCount(line, L'-'), newLeft = HunkCount(line, L'+');
    }
    lines.push_back({line, kind});
  }
  return lines;
}

std::string ChangesViewRtf(const TPresetCheck& check) {
  TRtfWriter rtf;
  rtf.Control(kFontsAndColours);
  const std::wstring report = FormatChangeReport(check.changes);
  for (const ChangeLine& line : ChangeReportLines(report)) {
    const LineStyle style = StyleOf(line.kind);
    rtf.Control(style.on).Text(line.text).Control(style.off).Par();
  }
  rtf.Par().Control("\\cf4");
  for (const std::wstring& line : check.log) rtf.Text(line).Par();
  return rtf.Finish();
}

}  // namespace zv
