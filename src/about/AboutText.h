#pragma once
// The About page's text and the window title, built afresh by every language
// load so that the headings follow the language.

#include <string>

#include "about/AboutValues.h"
#include "about/RtfWriter.h"
#include "lang/Language.h"

namespace zv {

inline constexpr wchar_t kProductName[] = L"Zarvo";

struct TAboutText {
  // "Zarvo " + the version; just "Zarvo " without one.
  std::wstring Title;
  // 7-bit RTF for the About view.
  std::string Rtf;
  // The web address and where the view shows it: the window makes that
  // stretch a link and opens the address when it is clicked.
  std::wstring LinkAddress;
  TTextRange LinkRange;
};

// The program's name; "from developers" and the product family; the version
// (the version resource's text, possibly empty) with the release stage and
// month; the author; the developers, the author first; the web address; the
// feedback address; the thanks list. Headings come from `language`.
TAboutText BuildAboutText(const TLanguage& language, const std::wstring& version, const TAboutValues& values);

}  // namespace zv
