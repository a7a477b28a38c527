/*
 * Splits a parameter string in one pass from left to right. The readers share one index and leave
 * it just past what they consumed, so the next reader starts there.
 */
#include "platform/CommandLine.h"

namespace zv {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Reads a run of backslashes at `i`, with the quote that may follow it.
void ReadBackslashes(std::wstring_view text, size_t& i, std::wstring& arg) {
  size_t count = 0;
  for (; i < text.size() && text[i] == L'\\'; ++i) ++count;
  const bool beforeQuote = i < text.size() && text[i] == L'"';
  // Three backslashes and a quote add one backslash here and the quote below as text. After an
  // even count the quote stays at `i`, and ReadArgument lets it open or close quoting.
  arg.append(beforeQuote ? count / 2 : count, L'\\');
  if (beforeQuote && count % 2 == 1) arg += text[i++];
}

// Reads one argument starting at `i` (not on a blank).
std::wstring ReadArgument(std::wstring_view text, size_t& i) {
  std::wstring arg;
  bool quoted = false;
  while (i < text.size() && (quoted || !IsBlank(text[i]))) {
    if (text[i] == L'\\') {
      ReadBackslashes(text, i, arg);
    } else if (text[i] == L'"') {
      if (quoted && i + 1 < text.size() && text[i + 1] == L'"')
        arg += text[++i];
      else
        quoted = !quoted;
      ++i;
    } else {
      arg += text[i++];
    }
  }
  return arg;
}

}  // namespace

std::vector<std::wstring> SplitWindowsArguments(std::wstring_view parameters) {
  std::vector<std::wstring> args;
  size_t i = 0;
  for (;;) {
    while (i < parameters.size() && IsBlank(parameters[i])) ++i;
    if (i == parameters.size()) return args;
    // Starting off a blank, each call consumes at least one character, so the loop ends. A bare
    // pair of quotes gives an empty argument.
    args.push_back(ReadArgument(parameters, i));
  }
}

std::wstring BuildCommandLine(const std::wstring& program, const std::wstring& parameters) {
  const bool needsQuotes = program.find_first_of(L" \t") != std::wstring::npos;
  return (needsQuotes ? L"\"" + program + L"\"" : program) + L" " + parameters;
}

}  // namespace zv
