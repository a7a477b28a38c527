#include "runner/Switches.h"

#include <algorithm>

#include "foundation/LineDiff.h"
#include "foundation/TextUtils.h"

namespace zv {
namespace {

// The column where the descriptions of the usage text start.
constexpr size_t kUsageColumn = 28;

const wchar_t kUsageHeader[] =
    L"Zarvo applies presets: files that change the settings of other programs.\n"
    L"\n"
    L"zarvo                       the main window (on Linux: the catalogue of categories and presets)\n";

bool Takes(const Switch& row, const std::wstring& arg, std::wstring& value) {
  const std::wstring& spelling = row.spelling;
  switch (row.value) {
    case SwitchValue::kNone:
      return arg == spelling;
    case SwitchValue::kJoined:
      if (!arg.starts_with(spelling)) return false;
      value = arg.substr(spelling.size());
      return true;
    case SwitchValue::kOptional:
      if (arg != spelling && !arg.starts_with(spelling + L"=")) return false;
      value = arg.substr(std::min(arg.size(), spelling.size() + 1));
      return true;
    case SwitchValue::kPattern:
      return WildcardMatch(AsciiLowerCase(arg), spelling);
  }
  return false;
}

// "synopsis\tdescription" as a line of the usage text: the description at
// its column, or two blanks after a synopsis that reaches it.
std::wstring UsageLine(std::wstring_view line) {
  const size_t tab = line.find(L'\t');
  const std::wstring_view synopsis = line.substr(0, tab);
  std::wstring text = synopsis.empty() ? std::wstring() : L"zarvo " + std::wstring(synopsis);
  text.append(std::max(kUsageColumn, text.size() + 2) - text.size(), L' ');
  return text + std::wstring(line.substr(tab + 1)) + L"\n";
}

// A switch's or an argument's name for comparing them: without the leading
// "/" or "-" and the "=" of a value, in small letters.
std::wstring NameOf(const std::wstring& text) {
  const size_t start = std::min(text.find_first_not_of(L"/-"), text.size());
  return AsciiLowerCase(text.substr(start, text.find(L'=', start) - start));
}

// Edits (insert, delete, replace, swap of two neighbours) that turn a into b.
size_t EditDistance(const std::wstring& a, const std::wstring& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The switch nearest to `arg`, when one edit in three letters of the longer
// name or fewer makes one of the other; the first of the nearest.
const Switch* NearestSwitch(const std::vector<Switch>& switches, const std::wstring& arg) {
  const std::wstring name = NameOf(arg);
  const Switch* nearest = nullptr;
  size_t best = SIZE_MAX;
  for (const Switch& row : switches) {
    if (row.value == SwitchValue::kPattern) continue;
    const std::wstring candidate = NameOf(row.spelling);
    const size_t distance = EditDistance(name, candidate);
    if (distance < best && 3 * distance <= std::max(name.size(), candidate.size())) {
      best = distance;
      nearest = &row;
    }
  }
  return nearest;
}

std::wstring NoSwitchLine(const std::vector<Switch>& switches, const std::wstring& arg) {
  std::wstring line = L"zarvo: " + arg + L" is no switch and was ignored; see zarvo /?";
  if (const Switch* nearest = NearestSwitch(switches, arg)) line += L" (did you mean " + nearest->spelling + L"?)";
  return line + L"\n";
}

}  // namespace

std::vector<std::wstring> SwitchCall::Rest() const {
  return {args.begin() + static_cast<std::ptrdiff_t>(index) + 1, args.end()};
}

Switch WholeLineSwitch(
    std::wstring spelling, std::wstring usage,
    std::function<bool(AppContext& app, const std::wstring& value, const std::vector<std::wstring>& rest, bool dryRun)>
        run) {
  SwitchHandler handler = [run = std::move(run)](SwitchCall& call) {
    if (!run(call.app, call.value, call.Rest(), call.options.DryRun())) call.options.failed = true;
    return std::optional(StartUpResult::kExit);
  };
  return {std::move(spelling), SwitchValue::kJoined, true, false, std::move(usage), std::move(handler)};
}

const Switch* FindSwitch(const std::vector<Switch>& switches, const std::wstring& arg, std::wstring& value) {
  value.clear();
  for (const bool patterns : {false, true})
    for (const Switch& row : switches)
      if ((row.value == SwitchValue::kPattern) == patterns && Takes(row, arg, value)) return &row;
  return nullptr;
}

std::wstring UsageText(const std::vector<Switch>& switches) {
  std::wstring text = kUsageHeader;
  for (const Switch& row : switches)
    for (const std::wstring_view line : SplitTextLines(row.usage))
      if (!line.empty()) text += UsageLine(line);
  return text;
}

// An empty argument names nothing to mistype.
SwitchCheck CheckSwitches(const std::vector<Switch>& switches, const std::vector<std::wstring>& args) {
  SwitchCheck check;
  const Switch* careful = nullptr;
  std::wstring refusal;
  for (const std::wstring& arg : args) {
    std::wstring value;
    const Switch* row = FindSwitch(switches, arg, value);
    if (!row && !arg.empty()) {
      check.said += NoSwitchLine(switches, arg);
      if (careful && refusal.empty()) refusal = L"zarvo: nothing was applied: " + arg + L" follows " + careful->spelling + L"\n";
    }
    if (row && row->careful && !careful) careful = row;
    if (row && row->ends) break;
  }
  check.said += refusal;
  check.refused = !refusal.empty();
  return check;
}

}  // namespace zv
