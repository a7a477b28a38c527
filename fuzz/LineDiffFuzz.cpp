// The line diff on any two texts (the input up to its first zero byte, and
// what follows it): applied to the first text as patch applies it, the
// hunks give the second, line for line, with 0 and with 3 lines of context;
// and the texts' bytes compared as bytes give the hunks of the same texts
// read as wide characters.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "foundation/LineDiff.h"

namespace zv::fuzz {
namespace {

// Split at LF with a CR before it dropped, as the diff reads lines.
std::vector<std::wstring> TextLines(std::wstring_view text) {
  std::vector<std::wstring> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(L'\n', start);
    const size_t next = end == std::wstring_view::npos ? text.size() : end + 1;
    if (end == std::wstring_view::npos) end = text.size();
    if (end > start && text[end - 1] == L'\r') --end;
    lines.emplace_back(text.substr(start, end - start));
    start = next;
  }
  return lines;
}

size_t NumberAfter(const std::wstring& line, size_t at) {
  size_t n = 0;
  while (at < line.size() && line[at] >= L'0' && line[at] <= L'9') n = n * 10 + (line[at++] - L'0');
  return n;
}

// `before` with the hunks applied; each context and removed line must be
// where its hunk says.
std::vector<std::wstring> Patched(const std::vector<std::wstring>& before, const std::wstring& hunks) {
  std::vector<std::wstring> out;
  size_t next = 0;
  for (size_t start = 0; start < hunks.size();) {
    const size_t end = hunks.find(L'\n', start);
    Require(end != std::wstring::npos, "a hunk line without its line break");
    const std::wstring line = hunks.substr(start, end - start);
    start = end + 1;
    Require(!line.empty(), "an empty hunk line");
    if (line.starts_with(L"@@ -")) {
      size_t first = NumberAfter(line, 4);
      const size_t count = NumberAfter(line, line.find(L',') + 1);
      if (count > 0) --first;  // an empty range is numbered by the line before it
      Require(first >= next && first <= before.size(), "a hunk out of order");
      while (next < first) out.push_back(before[next++]);
    } else if (line[0] == L'+') {
      out.push_back(line.substr(1));
    } else {
      Require(line[0] == L' ' || line[0] == L'-', "a hunk line of no kind");
      Require(next < before.size() && before[next] == line.substr(1), "a hunk line not where its hunk says");
      if (line[0] == L' ') out.push_back(line.substr(1));
      ++next;
    }
  }
  while (next < before.size()) out.push_back(before[next++]);
  return out;
}

std::wstring Widened(std::string_view bytes) {
  std::wstring wide;
  for (const char byte : bytes) wide.push_back(static_cast<unsigned char>(byte));
  return wide;
}

}  // namespace
}  // namespace zv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  using namespace zv::fuzz;
  const std::string_view input = BytesOf(data, size);
  const size_t split = input.find('\0');
  const std::string_view before = input.substr(0, split);
  const std::string_view after = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  const std::wstring wideBefore = Widened(before), wideAfter = Widened(after);
  for (const int context : {0, 3}) {
    const std::wstring hunks = UnifiedDiffHunks(wideBefore, wideAfter, context);
    Require(Patched(TextLines(wideBefore), hunks) == TextLines(wideAfter), "the hunks do not turn before into after");
    Require(UnifiedDiffHunks(before, after, Widened, context) == hunks, "bytes and wide text give other hunks");
  }
  return 0;
}
