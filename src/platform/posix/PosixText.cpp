#include <locale.h>
#include <wctype.h>

#include "platform/Text.h"

namespace zv {
namespace {

// towlower follows LC_CTYPE; a private C.UTF-8 locale gives full Unicode case
// mapping without touching the process's global locale.
locale_t UnicodeLocale() {
  static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return loc;
}

}  // namespace

std::wstring AnsiToWide(std::string_view bytes) { return Utf8ToWide(bytes); }
size_t AnsiToWide(std::string_view bytes, wchar_t* out) { return Utf8ToWide(bytes, out); }
void AppendAnsi(std::string& out, std::wstring_view text) { AppendUtf8(out, text); }

wchar_t CharToLower(wchar_t c) {
  if (c < 128) return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
  const locale_t loc = UnicodeLocale();
  return loc ? static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), loc)) : c;
}

wchar_t CharToUpper(wchar_t c) {
  if (c < 128) return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
  const locale_t loc = UnicodeLocale();
  return loc ? static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), loc)) : c;
}

}  // namespace zv
