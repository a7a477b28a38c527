/*
 * Fills a language's texts by going through the table of interface texts and the list of log
 * messages, reading each from the file with its English default as the fallback. LoadLanguage
 * chooses between that and plain English, then passes the LCID on to the configuration.
 */
#include "lang/Language.h"

#include <memory>

#include "config/MainConfiguration.h"
#include "foundation/TextUtils.h"

namespace zv {
namespace {

constexpr wchar_t kLanguageExtension[] = L".lng";

// Shortcut hints belong to the program and not to the translation, so a language file cannot
// change them. The tab sets the hint apart from the text in a menu.
struct MenuSuffix {
  LanguageText text;
  const wchar_t* suffix;
};
constexpr MenuSuffix kMenuSuffixes[] = {
    {ltApply, L"\tEnter"},        {ltEdit, L"\tF4"},        {ltCreateNew, L"\tShift+F4"},
    {ltOpenFile, L"\tF3"},        {ltOpenFolder, L"\tShift+F3"},
};

std::wstring ReadText(TXIniDocument& doc, const std::wstring& section, const std::wstring& key,
                      const std::wstring& defaultText) {
  // The section has to be selected before each read, as the exchange works on the document's
  // current one.
  doc.SelectSection(section);
  return doc.ExchangeString(key, defaultText);
}

void ReadPreamble(TXIniDocument& doc, TLanguage& language) {
  // Section 0 is the part before the first section header, where the header keys stand.
  doc.SelectSectionIndex(0);
  language.Name = doc.ExchangeString(L"Name", L"");
  language.Author = doc.ExchangeString(L"Author", L"");
  language.Modified = doc.ExchangeString(L"Modified", L"");
  // Read as a number and turned back into text, so a missing LCID becomes "0", the same as for
  // English.
  language.LCID = IntToStr(doc.ExchangeInteger(L"LCID", 0));
}

}  // namespace

std::wstring TLanguage::FreePresetsTitle() const { return L"> " + Text(ltFreePresets) + L" <"; }

std::wstring TLanguage::MenuCaption(LanguageText id) const {
  for (const MenuSuffix& entry : kMenuSuffixes)
    if (entry.text == id) return Text(id) + entry.suffix;
  return Text(id);
}

TLanguage EnglishLanguage() {
  TLanguage language;
  // Stored by the row's id and not its position, so the order of the table does not matter here.
  for (const TLanguageTextRow& row : InterfaceTextTable()) language.Texts[row.Text] = row.Default;
  language.LogMessages = DefaultLogMessages();
  return language;
}

TLanguage ReadLanguage(TXIniDocument& doc) {
  // The Exchange... calls serve both reading and writing, so the mode is set before the first of
  // them.
  doc.Mode = ReadMode;
  doc.CaseSensitive = false;
  TLanguage language;
  ReadPreamble(doc, language);
  for (const TLanguageTextRow& row : InterfaceTextTable())
    language.Texts[row.Text] = ReadText(doc, row.Section, row.Key, row.Default);
  const TLogMessages& english = DefaultLogMessages();
  for (int n = 0; n < kLogMessageCount; ++n)
    language.LogMessages[n] = ReadText(doc, kLogProgressSection, IntToStr(n), english[n]);
  return language;
}

TLanguage LoadLanguage(FileSystem& files, TMainConfiguration& config, const std::wstring& name) {
  ClearRussianSpeakingCache(config);
  TLanguage language = EnglishLanguage();
  // No name means no file; a folder that is not set would mean the working
  // folder, which holds no language of this program.
  if (!name.empty() && !config.LanguagesDirectory.empty()) {
    // A file that cannot be read gives no document: English, as for no file.
    if (auto doc = OpenXIni(files, config.LanguagesDirectory + name + kLanguageExtension, false, false))
      language = ReadLanguage(*doc);
  }
  // Also set when English was the fallback, so the LCID of a language chosen earlier does not
  // linger.
  config.LanguageLCID = language.LCID;
  return language;
}

}  // namespace zv
