/*
 * Goes once through the rich text from front to back, splitting it into tokens and copying them to
 * the output, except for text tokens past the limit. NextToken decides where a token ends and what
 * kind it is, and keeps no state. ParagraphCutter holds what lasts between tokens: the open
 * groups, whether the current text belongs to a destination, and how far the paragraph has run.
 * Braces are never text tokens, so the groups nest in the output as they did in the input.
 */
#include "windowrules/RtfParagraphs.h"

#include <algorithm>
#include <vector>

namespace zv {
namespace {

// Control words are plain ASCII. A locale-aware test would pull an accented letter that follows
// \par into the word, which would then match nothing.
bool IsLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Words that end a paragraph, and groups whose text is no paragraph's (font
// names, picture data, document properties ...).
constexpr std::wstring_view kParagraphEnds[] = {L"par", L"sect", L"page", L"row", L"cell"};
constexpr std::wstring_view kDestinations[] = {
    L"fonttbl",   L"colortbl", L"stylesheet", L"info",     L"pict",      L"object",    L"fldinst",
    L"listtable", L"listoverridetable",       L"header",   L"footer",    L"footnote",  L"themedata",
    L"datastore", L"generator", L"latentstyles", L"rsidtbl", L"xmlnstbl", L"objdata", L"colorschememapping"};

bool IsOneOf(std::wstring_view word, const auto& words) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

enum class TokenKind { kOther, kText, kParagraphEnd, kDestination };

// One token of the RTF: a control word with its parameter and delimiting
// blank, a control symbol, a brace, or one character.
struct Token {
  size_t length;
  TokenKind kind;
  std::wstring_view word = {};  // a control word's letters
  long long parameter = 0;
};

Token ControlWord(std::wstring_view rtf, size_t at) {
  // The whole run of letters is read before it is compared, so \pard is a word of its own and does
  // not end a paragraph.
  size_t end = at + 1;
  while (end < rtf.size() && IsLetter(rtf[end])) ++end;
  Token token{0, TokenKind::kOther, rtf.substr(at + 1, end - at - 1)};
  // A minus belongs to the word only when digits follow; in "\par-" it is left for the next token,
  // as text.
  const size_t first = end + (end < rtf.size() && rtf[end] == L'-' ? 1 : 0);
  size_t digits = first;
  // The cap inside the loop keeps a long row of digits from overflowing: ten times 2^40 still fits
  // a long long.
  for (; digits < rtf.size() && IsDigit(rtf[digits]); ++digits)
    token.parameter = std::min(token.parameter * 10 + (rtf[digits] - L'0'), 1LL << 40);
  if (digits > first) end = digits;
  if (end < rtf.size() && rtf[end] == L' ') ++end;
  token.length = end - at;
  if (token.word == L"u") token.kind = TokenKind::kText;  // a Unicode character
  if (IsOneOf(token.word, kParagraphEnds)) token.kind = TokenKind::kParagraphEnd;
  if (IsOneOf(token.word, kDestinations)) token.kind = TokenKind::kDestination;
  return token;
}

bool IsEscapedText(wchar_t c) { return c == L'\\' || c == L'{' || c == L'}' || c == L'~' || c == L'_'; }

Token NextToken(std::wstring_view rtf, size_t at) {
  const wchar_t c = rtf[at];
  if (c == L'{' || c == L'}' || c == L'\r' || c == L'\n') return {1, TokenKind::kOther};
  if (c != L'\\') return {1, TokenKind::kText};
  if (at + 1 >= rtf.size()) return {1, TokenKind::kOther};
  const wchar_t next = rtf[at + 1];
  if (IsLetter(next)) return ControlWord(rtf, at);
  if (next == L'\'') return {std::min<size_t>(4, rtf.size() - at), TokenKind::kText};
  if (next == L'\r' || next == L'\n') return {2, TokenKind::kParagraphEnd};
  if (next == L'*') return {2, TokenKind::kDestination};
  return {2, IsEscapedText(next) ? TokenKind::kText : TokenKind::kOther};
}

class ParagraphCutter {
 public:
  ParagraphCutter(std::wstring_view rtf, size_t limit) : rtf_(rtf), limit_(limit) { out_.reserve(rtf.size()); }

  std::wstring Run() {
    for (size_t at = 0; at < rtf_.size();) at += Take(at);
    return std::move(out_);
  }

 private:
  size_t Take(size_t at) {
    const wchar_t c = rtf_[at];
    // Saved before the group's own control words are seen, so that its closing brace brings back
    // the state outside it.
    if (c == L'{') groups_.push_back(inDestination_);
    if (c == L'}' && !groups_.empty()) {
      inDestination_ = groups_.back();
      groups_.pop_back();
    }
    Token token = NextToken(rtf_, at);
    // The raw data after \bin may hold braces and backslashes, so it is taken as part of the
    // token: "\bin5 " has 6 characters and its token 11. A count past the end of the text stops
    // there.
    if (token.word == L"bin") token.length += static_cast<size_t>(std::clamp<long long>(
        token.parameter, 0, static_cast<long long>(rtf_.size() - at - token.length)));
    inDestination_ = inDestination_ || token.kind == TokenKind::kDestination;
    if (token.kind == TokenKind::kParagraphEnd) {
      run_ = 0;
      cut_ = false;
    }
    // With a limit of 3, the letters of "abcde" find run_ at 0, 1, 2, 3 and 4: d is replaced by
    // "..." and e is dropped, which gives "abc...". Text in a destination does not reach the
    // increment.
    if (token.kind == TokenKind::kText && !inDestination_ && run_++ >= limit_) {
      if (!cut_) out_.append(L"...");
      cut_ = true;
      return token.length;
    }
    out_.append(rtf_.substr(at, token.length));
    return token.length;
  }

  std::wstring_view rtf_;
  size_t limit_;
  std::wstring out_;
  std::vector<bool> groups_;  // whether each open group's parent is a destination
  bool inDestination_ = false;
  size_t run_ = 0;  // text characters of the paragraph so far
  bool cut_ = false;
};

}  // namespace

std::wstring CutLongRtfParagraphs(std::wstring_view rtf, size_t limit) { return ParagraphCutter(rtf, limit).Run(); }

}  // namespace zv
