/*
 * Lays out the help and licence wording as RTF. Each function picks the English or Russian data,
 * feeds it to a fresh writer and returns the finished text; the key names are the same in both
 * languages and are kept here.
 */
#include "about/BuiltInTexts.h"

#include "about/BuiltInTextData.h"
#include "about/RtfWriter.h"
#include "foundation/TextUtils.h"

namespace zv {
namespace {

// The key of [Configuration] behind each help topic, by topic number.
constexpr const wchar_t* kHelpTopicKeys[kHelpTopicCount] = {
    nullptr,           L"PresetsDirectory",     L"DefaultDirectory",   L"LogFile",
    L"LogLevel",       L"TopMost",              L"AutoClose",          L"MessageShowTime",
    L"LastCategory",   L"Language",             L"LanguagesDirectory", L"ShowProgress",
    L"ExternalEditor", L"CloseProcessWait",     L"TerminateAfterWait", L"FreePresetsDirectory",
    L"ShowFreePresets", nullptr,                nullptr,               L"ForbiddenActions",
    L"ForbiddenSections", L"GUIRectangle",  L"JournalDirectory",   L"JournalKeep",
    L"KeepLayout",
};

const TBuiltInTextData& TextData(bool russian) { return russian ? RussianTextData() : EnglishTextData(); }

}  // namespace

std::string HelpText(int topic, bool russian) {
  // The range is checked before the table is indexed, and a topic without a key stops here, before
  // its null texts could reach the writer.
  if (topic < 0 || topic >= kHelpTopicCount || !kHelpTopicKeys[topic]) return {};
  const TBuiltInTextData& data = TextData(russian);
  const THelpTopicText& text = data.Topics[topic];
  TRtfWriter rtf;
  rtf.Control("\\b").Text(L"1.1.1." + IntToStr(topic) + L") " + kHelpTopicKeys[topic] + L"=").Control("\\b0").Par();
  rtf.Text(text.Description).Par(2);
  rtf.Control("\\b").Text(std::wstring(data.DefaultLabel) + L" " + text.Default).Control("\\b0").Par();
  return rtf.Finish();
}

std::string HistoryHelpText(bool russian) {
  const TBuiltInTextData& data = TextData(russian);
  TRtfWriter rtf;
  rtf.Control("\\b").Text(data.HistoryHeading).Control("\\b0").Par();
  for (const wchar_t* paragraph : data.HistoryHelp) rtf.Text(paragraph).Par(2);
  return rtf.Finish();
}

std::string LicenceText(bool russian) {
  TRtfWriter rtf;
  bool first = true;
  for (const wchar_t* paragraph : TextData(russian).Licence) {
    // Paragraph marks go before each paragraph but the first, so none trails the last one.
    if (!first) rtf.Par(2);
    rtf.Text(paragraph);
    first = false;
  }
  return rtf.Finish();
}

}  // namespace zv
