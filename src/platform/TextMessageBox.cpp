/*
 * Draws a message box as lines of text and turns a typed line back into a button index. The
 * style's button bits pick a row of kButtonSets. Drawing and answering both go through
 * MessageBoxButtons and MessageBoxDefaultButton, so the button in brackets is the one an empty
 * answer picks. RunTextMessageBox writes the box, then repeats prompt, ReadLine and ButtonOfAnswer
 * until a button is named or the input ends.
 */
#include "platform/TextMessageBox.h"

#include <array>

#include "platform/DialogService.h"
#include "platform/Text.h"

namespace zv {
namespace {

// Indexed by the kMb button-set number.
const std::array<std::vector<std::wstring>, 6> kButtonSets = {{
    {L"OK"},
    {L"OK", L"Cancel"},
    {L"Abort", L"Retry", L"Ignore"},
    {L"Yes", L"No", L"Cancel"},
    {L"Yes", L"No"},
    {L"Retry", L"Cancel"},
}};

struct IconName {
  uint32_t bits;
  const wchar_t* name;
};
constexpr IconName kIconNames[] = {
    {kMbIconHand, L"error"},
    {kMbIconQuestion, L"question"},
    {kMbIconExclamation, L"warning"},
    {kMbIconAsterisk, L"information"},
};

// Besides the codes below 0x20 this covers DEL and 0x80 to 0x9F, which some terminals obey like
// escape sequences.
bool IsControlChar(wchar_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Keeps line breaks and tabs; CR LF and a lone CR become one line break.
std::wstring Printable(const std::wstring& text) {
  std::wstring result;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    // The LF that follows adds the break on the next turn, so "a\r\nb" gives one break and
    // "a\r\r\nb" two.
    if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    if (c == L'\r' || c == L'\n')
      result += L'\n';
    else
      result += (c == L'\t' || !IsControlChar(c)) ? c : L'?';
  }
  return result;
}

std::wstring TitleLine(const std::wstring& caption, uint32_t style) {
  std::wstring line = L"*** " + Printable(caption);
  for (const IconName& icon : kIconNames)
    if ((style & kMbIconMask) == icon.bits) line += std::wstring(L" (") + icon.name + L")";
  return line + L" ***\n";
}

std::wstring ButtonLine(uint32_t style) {
  const auto buttons = MessageBoxButtons(style);
  const size_t chosen = MessageBoxDefaultButton(style);
  // Both forms are equally wide: "  [OK]" and "   OK " take six characters each.
  std::wstring line;
  for (size_t i = 0; i < buttons.size(); ++i)
    line += i == chosen ? L"  [" + buttons[i] + L"]" : L"   " + buttons[i] + L" ";
  return line + L"\n";
}

void Write(std::FILE* out, const std::wstring& text) {
  std::fputs(WideToUtf8(text).c_str(), out);
  // The prompt ends without a line break, so a buffered stream could hold it back while ReadLine
  // waits.
  std::fflush(out);
}

// One line without its line break; false at the end of the input.
bool ReadLine(std::FILE* in, std::wstring& line) {
  std::string bytes;
  char buffer[256];
  // A longer line arrives in pieces of up to 255 bytes. They are joined before the conversion, as
  // a piece may end inside a UTF-8 character.
  while (std::fgets(buffer, sizeof buffer, in)) {
    bytes += buffer;
    if (!bytes.empty() && bytes.back() == '\n') break;
  }
  line = Utf8ToWide(bytes);
  return !bytes.empty();
}

}  // namespace

std::vector<std::wstring> MessageBoxButtons(uint32_t style) {
  const uint32_t set = style & kMbButtonsMask;
  return set < kButtonSets.size() ? kButtonSets[set] : kButtonSets[kMbOk];
}

size_t MessageBoxDefaultButton(uint32_t style) {
  // A masked value of 0x100 gives index 1; 0x200 gives 2, which Yes/No lacks, so the first button
  // is taken.
  const size_t index = (style & kMbDefButtonMask) >> 8;
  return index < MessageBoxButtons(style).size() ? index : 0;
}

std::wstring FormatMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t style) {
  return TitleLine(caption, style) + Printable(text) + L"\n" + ButtonLine(style);
}

int ButtonOfAnswer(const std::wstring& answer, uint32_t style) {
  // A line from ReadLine can still end in its line break, which is trimmed here as a blank, so a
  // bare Enter counts as empty.
  const std::wstring_view word = TrimBlanks(answer);
  if (word.empty()) return static_cast<int>(MessageBoxDefaultButton(style));
  const auto buttons = MessageBoxButtons(style);
  // Within each set the first letters differ; if two buttons shared one, the earlier would win.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (SameTextNoCase(word, buttons[i]) || SameTextNoCase(word, buttons[i].substr(0, 1))) return static_cast<int>(i);
  return -1;
}

void RunTextMessageBox(std::FILE* in, std::FILE* out, bool interactive, const std::wstring& text,
                       const std::wstring& caption, uint32_t style) {
  Write(out, FormatMessageBox(text, caption, style));
  const std::wstring defaultButton = MessageBoxButtons(style)[MessageBoxDefaultButton(style)];
  if (!interactive) {
    Write(out, L"(no terminal: " + defaultButton + L")\n");
    return;
  }
  std::wstring answer;
  do {
    Write(out, L"Press Enter for " + defaultButton + L", or type a button: ");
  } while (ReadLine(in, answer) && ButtonOfAnswer(answer, style) < 0);
}

}  // namespace zv
