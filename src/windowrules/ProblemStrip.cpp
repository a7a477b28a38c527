/*
 * Turns a preset's problems into the few lines of text shown above its description.
 * ProblemStripText formats each shown problem with StripLine and ends with a count of the rest.
 */
#include "windowrules/ProblemStrip.h"

#include "foundation/PathUtils.h"

namespace zv {
namespace {

std::wstring StripLine(const TPresetProblem& problem, const std::wstring& presetFile) {
  std::wstring place = problem.file == presetFile ? L"" : LastPathComponent(problem.file);
  // A line of 0 or less means no line is known; the message then follows the file name, or stands
  // alone for the preset's own file.
  if (problem.line > 0) place += (place.empty() ? L"line " : L", line ") + std::to_wstring(problem.line);
  return place.empty() ? problem.message : place + L": " + problem.message;
}

std::wstring WithNumber(std::wstring text, size_t number) {
  const size_t at = text.find(L"%s");
  if (at != std::wstring::npos) text.replace(at, 2, std::to_wstring(number));
  return text;
}

}  // namespace

std::wstring ProblemStripText(std::span<const TPresetProblem> problems, const std::wstring& presetFile,
                              const std::wstring& more) {
  std::wstring text;
  for (size_t i = 0; i < problems.size() && i < kProblemStripLines; ++i) {
    if (!text.empty()) text += L"\r\n";
    text += StripLine(problems[i], presetFile);
  }
  // Seven problems give five lines and then `more` with 2 in it.
  if (problems.size() > kProblemStripLines) text += L"\r\n" + WithNumber(more, problems.size() - kProblemStripLines);
  return text;
}

}  // namespace zv
