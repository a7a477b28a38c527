/*
 * Checks that loading a language fills every text, from the file where it has the key and from the
 * built-in English otherwise. Most tests write a small file into a temporary program folder, load
 * it and then look at both the returned texts and the configuration, because loading also sets the
 * language id and clears the cached Russian-speaking answer there. The last test reads the
 * language files of the examples folder and is skipped when they are not found.
 */
#include <gtest/gtest.h>

#include <set>

#include "config/ConfigTestSupport.h"
#include "config/MainConfiguration.h"
#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "lang/Language.h"
#include "platform/Text.h"
#include "support/UnreadableFile.h"

namespace zv {
namespace {

class LanguageTest : public ::testing::Test {
 protected:
  // The order of these members matters: the settings are loaded from the program folder, and
  // config refers into the settings.
  test::ProgramFolder program;
  std::shared_ptr<TMainSettings> settings = LoadMainSettings(program.host);
  TMainConfiguration& config = settings->Configuration;

  // Writes Languages/<name>.lng as UTF-8 with a byte-order mark.
  void WriteLanguage(const std::wstring& name, const std::wstring& text) {
    program.dir.WriteBytes(L"Languages\\" + name + L".lng", "\xEF\xBB\xBF" + WideToUtf8(text));
  }
};

TEST(LanguageTexts, TableRowsFollowTheEnumAndAreUnique) {
  std::set<std::wstring> seen;
  int index = 0;
  for (const TLanguageTextRow& row : InterfaceTextTable()) {
    // Texts are looked up by enum value, so row n must carry the value n.
    EXPECT_EQ(row.Text, index++);
    // Two rows with the same section and key would read the same line of the file.
    EXPECT_TRUE(seen.insert(std::wstring(row.Section) + L"/" + row.Key).second) << row.Section << L"/" << row.Key;
  }
  EXPECT_EQ(index, kLanguageTextCount);
}

TEST_F(LanguageTest, NoNameGivesEnglish) {
  // Values left from an earlier language, so that the reset by the load can be seen.
  config.LanguageLCID = L"1049";
  config.RussianSpeakingCached = true;
  WriteLanguage(L"", L"LCID=7\r\n[UI-Presets]\r\n0=hidden\r\n");  // a file named ".lng" is no language
  const TLanguage language = LoadLanguage(SystemFileSystem(), config, L"");
  EXPECT_EQ(config.LanguageLCID, L"0");
  EXPECT_FALSE(config.RussianSpeakingCached);
  EXPECT_EQ(language.Text(ltPresetsTab), L"Presets");
  EXPECT_EQ(language.Text(ltLanguageNotSet), L"(not set) [English]");
  EXPECT_EQ(language.LogMessages, DefaultLogMessages());
  EXPECT_EQ(language.FreePresetsTitle(), L"> Free presets <");
  EXPECT_EQ(language.MenuCaption(ltOpenFolder), L"Open folder...\tShift+F3");
}

TEST_F(LanguageTest, FullFileInAnotherLetterCaseReplacesEveryText) {
  std::wstring text = L"Name=Test\r\nAuthor=Someone\r\nModified=2024-01-01\r\nLCID=1049\r\n";
  std::wstring section;
  for (const TLanguageTextRow& row : InterfaceTextTable()) {
    // Starts a section only when the name changes. The headers are in lower case here and in
    // capitals for the log section, to show that letter case does not matter.
    if (section != row.Section) text += L"[" + LowerCase(row.Section) + L"]\r\n";
    section = row.Section;
    // Each text holds its own number, so a text read into the wrong place shows up.
    text += std::wstring(row.Key) + L"=T" + IntToStr(row.Text) + L"\r\n";
  }
  text += L"[LOG-PROGRESS]\r\n";
  for (int n = 0; n < kLogMessageCount; ++n) text += IntToStr(n) + L"=L" + IntToStr(n) + L" %s\r\n";
  WriteLanguage(L"Test", text);

  const TLanguage language = LoadLanguage(SystemFileSystem(), config, L"Test");
  EXPECT_EQ(language.Name, L"Test");
  EXPECT_EQ(language.Author, L"Someone");
  EXPECT_EQ(language.Modified, L"2024-01-01");
  EXPECT_EQ(config.LanguageLCID, L"1049");
  for (int id = 0; id < kLanguageTextCount; ++id) EXPECT_EQ(language.Texts[id], L"T" + IntToStr(id));
  for (int n = 0; n < kLogMessageCount; ++n) EXPECT_EQ(language.LogMessages[n], L"L" + IntToStr(n) + L" %s");
}

TEST_F(LanguageTest, PartialAndEmptyValuedFiles) {
  // Covers a key with a value, a key with an empty value and absent keys. Only an absent key falls
  // back to English; "0=" really empties the tab's caption.
  WriteLanguage(L"Partial",
                L"[Log-Progress]\r\n5=Kein Typ\r\n"
                L"[UI-Config]\r\n0=\r\n"
                L"[UI-Presets]\r\n1=Run\r\n7=Loose\r\n");
  const TLanguage language = LoadLanguage(SystemFileSystem(), config, L"Partial");
  EXPECT_EQ(language.LogMessages[lmNoTypeOfSection], L"Kein Typ");
  EXPECT_EQ(language.LogMessages[lmCompleted], L"Completed");
  EXPECT_EQ(language.Text(ltOptionsTab), L"") << "present and empty";
  EXPECT_EQ(language.Text(ltApply), L"Run");
  // The shortcut after the tab is added by the program, not read from the file; a command without
  // one gets the bare caption.
  EXPECT_EQ(language.MenuCaption(ltApply), L"Run\tEnter");
  EXPECT_EQ(language.MenuCaption(ltReread), L"Reread");
  EXPECT_EQ(language.FreePresetsTitle(), L"> Loose <");
  EXPECT_EQ(language.Text(ltHelpTab), L"Help");
  EXPECT_EQ(language.LCID, L"0");
  EXPECT_EQ(config.LanguageLCID, L"0");
}

TEST_F(LanguageTest, LcidIsTheLeadingInteger) {
  struct Case {
    // Reading stops at the first character that does not fit, so "1058x" gives 1058; text with no
    // leading number gives 0, and a minus sign is kept.
    std::wstring value, expected;
  } cases[] = {{L"1049", L"1049"}, {L"1058x", L"1058"}, {L"none", L"0"}, {L"", L"0"}, {L"-5", L"-5"}};
  for (const Case& c : cases) {
    WriteLanguage(L"L", L"LCID=" + c.value + L"\r\n");
    LoadLanguage(SystemFileSystem(), config, L"L");
    EXPECT_EQ(config.LanguageLCID, c.expected) << c.value;
  }
}

TEST_F(LanguageTest, MissingOrUnreadableFileGivesEnglish) {
  config.LanguageLCID = L"1049";
  EXPECT_EQ(LoadLanguage(SystemFileSystem(), config, L"Missing").Text(ltApply), L"Apply");
  EXPECT_EQ(config.LanguageLCID, L"0");

  program.dir.MakeFolder(L"Languages");
  // The content is valid, so "X" or 1049 would appear below if the file were read after all.
  test::UnreadableFile locked(program.Path(L"Languages\\Locked.lng"), "LCID=1049\r\n[UI-Presets]\r\n1=X\r\n");
  // Set again because the load above has already reset it to 0.
  config.LanguageLCID = L"1049";
  const TLanguage language = LoadLanguage(SystemFileSystem(), config, L"Locked");
  EXPECT_EQ(language.Text(ltApply), L"Apply");
  EXPECT_EQ(config.LanguageLCID, L"0");
  EXPECT_TRUE(locked.Untouched());
}

TEST_F(LanguageTest, RussianLcidSwitchesTheLocalisedFallback) {
  WriteLanguage(L"German", L"LCID=1031\r\n");
  LoadLanguage(SystemFileSystem(), config, L"German");
  // The call also caches the "no", which the next load has to discard.
  ASSERT_FALSE(IsRussianSpeaking(config));
  WriteLanguage(L"Ukrainian", L"LCID=1058\r\n");
  LoadLanguage(SystemFileSystem(), config, L"Ukrainian");
  EXPECT_TRUE(IsRussianSpeaking(config)) << "a cached no ends with its language";
  LoadLanguage(SystemFileSystem(), config, L"");
  EXPECT_FALSE(IsRussianSpeaking(config)) << "the cache is cleared by every load";
}

// The language files shipped with the demo catalogue.
std::unique_ptr<TXIniDocument> LoadShipped(const std::wstring& fileName) {
  const std::wstring examples = test::ExamplesFolder();
  if (examples.empty()) return nullptr;
  auto doc = LoadXIni(SystemFileSystem(), examples + L"Languages" + kSep + fileName);
  if (doc) doc->CaseSensitive = false;
  // A document can come back even when there was no file, hence the second test. The move is
  // needed because a unique_ptr inside a conditional expression would otherwise be copied.
  return doc && doc->FileExisted ? std::move(doc) : nullptr;
}

// The demo's language files translate the whole window: no caption and no
// log message falls back to English or is left empty.
TEST(ShippedLanguages, TranslateEveryText) {
  struct Case {
    std::wstring file, lcid, apply;
  } cases[] = {
      {L"Russian.lng", L"1049", L"Применить"},
      {L"Deutsch.lng", L"1031", L"Anwenden"},
  };
  for (const Case& c : cases) {
    auto doc = LoadShipped(c.file);
    // Skipping leaves the whole test, so the remaining languages are not checked either.
    if (!doc) GTEST_SKIP() << "examples not found beside the sources";
    EXPECT_EQ(doc->Encoding, teUtf8) << c.file;
    // The document itself is searched, because ReadLanguage would hide a missing key behind the
    // English text.
    for (const TLanguageTextRow& row : InterfaceTextTable())
      EXPECT_GE(doc->FindKey(doc->FindSection(row.Section), row.Key), 1)
          << c.file << L": " << row.Section << L"/" << row.Key;
    for (int n = 0; n < kLogMessageCount; ++n)
      EXPECT_GE(doc->FindKey(doc->FindSection(kLogProgressSection), IntToStr(n)), 1) << c.file << L": " << n;

    const TLanguage language = ReadLanguage(*doc);
    EXPECT_EQ(language.LCID, c.lcid);
    EXPECT_FALSE(language.Name.empty() || language.Author.empty() || language.Modified.empty()) << c.file;
    EXPECT_EQ(language.Text(ltApply), c.apply);
    for (int id = 0; id < kLanguageTextCount; ++id) EXPECT_FALSE(language.Texts[id].empty()) << c.file << L": " << id;
    for (int n = 0; n < kLogMessageCount; ++n) {
      EXPECT_FALSE(language.LogMessages[n].empty()) << c.file << L": " << n;
      // As many percent signs as in the English message, so that no placeholder is lost or added
      // in translation.
      EXPECT_EQ(CountChar(language.LogMessages[n], L'%'), CountChar(DefaultLogMessages()[n], L'%'))
          << c.file << L": " << n;
    }
  }
}

}  // namespace
}  // namespace zv
