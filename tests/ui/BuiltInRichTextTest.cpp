// The About, licence and help texts in a real rich-text control, read back as
// the views of the window show them.

#include <windows.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "about/AboutText.h"
#include "about/BuiltInTexts.h"
#include "platform/win32/OwnedHandles.h"

namespace zv {
namespace {

// Loads the generated RTF texts into a read-only rich-text control and reads back what it
// displays. Load streams the text in through ReadChunk; Shown and Bold first select a range and
// then ask the control about that selection. The ranges count characters of the displayed text,
// not of the RTF source, so the tests first take the whole text with Shown and search it for the
// parts whose format they check.
class RichTextView {
 public:
  RichTextView() {
    window_ = CreateWindowExW(0, MSFTEDIT_CLASS, L"", WS_POPUP | ES_MULTILINE | ES_READONLY, 0, 0, 400, 600,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~RichTextView() {
    if (window_) DestroyWindow(window_);
  }
  bool valid() const { return window_ != nullptr; }

  // Empties the view and reads `rtf` into it as rich text.
  void Load(const std::string& rtf) {
    SetWindowTextW(window_, L"");
    std::string_view rest = rtf;
    // The cookie points at the local `rest`, which stays valid because SendMessageW returns only
    // after the streaming has ended.
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rest), 0, &ReadChunk};
    SendMessageW(window_, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  }

  // The text shown in `range`.
  std::wstring Shown(TTextRange range) const {
    Select(range);
    // EM_GETSELTEXT also writes a terminating null, hence one character more than the range; the
    // resize to the returned count drops it again.
    std::wstring text(range.Length + 1, L'\0');
    text.resize(SendMessageW(window_, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text.data())));
    return text;
  }
  std::wstring Shown() const { return Shown({0, static_cast<size_t>(GetWindowTextLengthW(window_))}); }

  bool Bold(TTextRange range) const {
    Select(range);
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    SendMessageW(window_, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    // The control leaves CFM_BOLD out of the mask when boldness varies within the selection, so a
    // partly bold range gives false.
    return (format.dwMask & CFM_BOLD) && (format.dwEffects & CFE_BOLD);
  }

 private:
  // The control calls this until it delivers 0 bytes. With a 4096-byte buffer, 5000 bytes of RTF
  // go as 4096, then 904, then 0. A nonzero return value would report an error and stop the
  // reading.
  static DWORD CALLBACK ReadChunk(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read) {
    auto* rest = reinterpret_cast<std::string_view*>(cookie);
    const size_t n = std::min(rest->size(), static_cast<size_t>(size));
    rest->copy(reinterpret_cast<char*>(buffer), n);
    rest->remove_prefix(n);
    *read = static_cast<LONG>(n);
    return 0;
  }
  void Select(TTextRange range) const {
    CHARRANGE selection{static_cast<LONG>(range.Start), static_cast<LONG>(range.Start + range.Length)};
    SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  }

  // The module registers the MSFTEDIT_CLASS window class, so it must be loaded before the
  // constructor body creates the window; the destructor body destroys the window before this
  // member goes.
  win::OwnedModule library_{LoadLibraryW(L"msftedit.dll")};
  HWND window_ = nullptr;
};

// Takes the first occurrence; `part` must occur in `text`, otherwise Start is npos.
TTextRange RangeOf(const std::wstring& text, const std::wstring& part) { return {text.find(part), part.size()}; }

TEST(BuiltInRichText, AboutTextKeepsEveryCharacterAndItsLinkRange) {
  RichTextView view;
  ASSERT_TRUE(view.valid());
  TLanguage language = EnglishLanguage();
  language.Texts[ltAboutVersion] = L"Версия";
  TAboutValues values = ConfiguredAboutValues();
  // Braces and backslashes are RTF syntax and the last character takes two UTF-16 units, so this
  // value shows whether the text is escaped and encoded to come back literally.
  values.ProductFamily = L"Семейство {\\b0} \U0001F600";
  values.Author = {L"ёж", L"Ёжик Ежов"};
  const TAboutText about = BuildAboutText(language, L"1.2.3", values);
  view.Load(about.Rtf);

  const std::wstring shown = view.Shown();
  // The control gives each paragraph end as a single \r, so two in a row are an empty line.
  const std::wstring top = L"Zarvo\rfrom developers\rСемейство {\\b0} \U0001F600\r\rВерсия\r1.2.3 ";
  EXPECT_EQ(shown.rfind(top, 0), 0u) << shown;
  EXPECT_NE(shown.find(L"\rёж  [Ёжик Ежов]\r"), std::wstring::npos) << shown;
  EXPECT_EQ(view.Shown(about.LinkRange), about.LinkAddress);
  EXPECT_TRUE(view.Bold(about.LinkRange));
  EXPECT_FALSE(view.Bold(RangeOf(shown, L"Версия")));
}

TEST(BuiltInRichText, LicenceParagraphsInEachLanguage) {
  RichTextView view;
  ASSERT_TRUE(view.valid());
  struct Case {
    bool russian;
    std::wstring words;
  } cases[] = {{false, L"This agreement"}, {true, L"Это соглашение"}};
  for (const Case& c : cases) {
    view.Load(LicenceText(c.russian));
    const std::wstring shown = view.Shown();
    EXPECT_EQ(shown.rfind(c.words, 0), 0u) << shown;
    size_t blankLines = 0;
    // The search goes on behind both characters of a pair, so no \r is counted twice.
    for (size_t at = shown.find(L"\r\r"); at != std::wstring::npos; at = shown.find(L"\r\r", at + 2)) ++blankLines;
    EXPECT_EQ(blankLines, 5u) << shown;
  }
}

TEST(BuiltInRichText, HelpHeadingAndDefaultAreBold) {
  RichTextView view;
  ASSERT_TRUE(view.valid());
  struct Case {
    bool russian;
    std::wstring description, defaultLine;
  } cases[] = {
      {false, L"How long, in milliseconds", L"Default: 3000 (3 seconds)"},
      {true, L"Время ожидания", L"По умолчанию: 3000 (3 секунды)"},
  };
  for (const Case& c : cases) {
    view.Load(HelpText(13, c.russian));
    const std::wstring shown = view.Shown();
    const std::wstring heading = L"1.1.1.13) CloseProcessWait=";
    EXPECT_EQ(shown.rfind(heading + L"\r" + c.description, 0), 0u) << shown;
    EXPECT_TRUE(view.Bold(RangeOf(shown, heading)));
    EXPECT_FALSE(view.Bold(RangeOf(shown, c.description)));
    EXPECT_NE(shown.find(L"\r\r" + c.defaultLine), std::wstring::npos) << shown;
    EXPECT_TRUE(view.Bold(RangeOf(shown, c.defaultLine)));
  }
}

}  // namespace
}  // namespace zv
