/*
 * Checks the built-in help and licence texts in English and Russian, and how the language is
 * chosen. The first tests call the text functions directly and look at the shape of the RTF. The
 * fixture's tests load a language file into a configuration first and compare the result with the
 * text expected for that language.
 */
#include <gtest/gtest.h>

#include "about/BuiltInTexts.h"
#include "about/RtfTestSupport.h"
#include "about/RtfWriter.h"
#include "config/ConfigTestSupport.h"
#include "config/MainConfiguration.h"
#include "foundation/TextUtils.h"
#include "lang/Language.h"
#include "platform/FileSystem.h"

namespace zv {
namespace {

using test::HasCyrillic;
using test::IsSevenBit;

TEST(BuiltInTexts, EveryHelpTopicHasAKeyExceptSeventeenAndEighteen) {
  for (bool russian : {false, true}) {
    // Numbers outside the range and the two gaps give an empty text rather than an error.
    for (int topic : {-1, 0, 17, 18, kHelpTopicCount, 1000}) EXPECT_EQ(HelpText(topic, russian), "") << topic;
    for (int topic = 1; topic < kHelpTopicCount; ++topic) {
      if (topic == 17 || topic == 18) continue;
      const std::string help = HelpText(topic, russian);
      const std::string heading = std::string(kRtfHeader) + "\\b 1.1.1." + std::to_string(topic) + ") ";
      // rfind with position 0 matches only at the very start, so this is a prefix test.
      EXPECT_EQ(help.rfind(heading, 0), 0u) << topic << ": " << help;
      EXPECT_TRUE(IsSevenBit(help)) << topic;
      EXPECT_EQ(HasCyrillic(help), russian) << topic;
      // The closing "\b0\par }" is 9 characters long: the default value is in bold and ends the
      // text.
      EXPECT_EQ(help.substr(help.size() - 9), "\\b0\\par }") << topic;
    }
  }
}

TEST(BuiltInTexts, HelpOfOneKey) {
  // One topic per language is compared in full, since the loop over all topics sees only the start
  // and the end of each text.
  EXPECT_EQ(HelpText(14, false),
            "{\\rtf1\\ansi\\ansicpg1251\\b 1.1.1.14) TerminateAfterWait=\\b0\\par"
            " 1 ends the process by force when it has not ended within CloseProcessWait; 0 leaves it running."
            "\\par\\par\\b Default: 0\\b0\\par }");
  EXPECT_EQ(HelpText(5, true),
            "{\\rtf1\\ansi\\ansicpg1251\\b 1.1.1.5) TopMost=\\b0\\par"
            " \\u1044?\\u1077?\\u1088?\\u1078?\\u1072?\\u1090?\\u1100? \\u1086?\\u1082?\\u1085?\\u1086? "
            "\\u1087?\\u1088?\\u1086?\\u1075?\\u1088?\\u1072?\\u1084?\\u1084?\\u1099? "
            "\\u1087?\\u1086?\\u1074?\\u1077?\\u1088?\\u1093? \\u1074?\\u1089?\\u1077?\\u1093? "
            "\\u1086?\\u1089?\\u1090?\\u1072?\\u1083?\\u1100?\\u1085?\\u1099?\\u1093? "
            "\\u1086?\\u1082?\\u1086?\\u1085?: 1 \\u8212? \\u1076?\\u1072?, 0 \\u8212? \\u1085?\\u1077?\\u1090?."
            "\\par\\par\\b \\u1055?\\u1086? \\u1091?\\u1084?\\u1086?\\u1083?\\u1095?\\u1072?\\u1085?\\u1080?\\u1102?: "
            "1\\b0\\par }");
}

TEST(BuiltInTexts, LicenceHasSixParagraphsInEachLanguage) {
  for (bool russian : {false, true}) {
    const std::string licence = LicenceText(russian);
    EXPECT_EQ(licence.rfind(std::string(kRtfHeader) + " ", 0), 0u);
    size_t breaks = 0;
    // Five breaks separate six paragraphs. The space in the pattern ends the second \par, so a
    // match needs text or a shown space to follow.
    for (size_t at = licence.find("\\par\\par "); at != std::string::npos; at = licence.find("\\par\\par ", at + 1))
      ++breaks;
    EXPECT_EQ(breaks, 5u);
    // Three marks in a row would still count as one break above, so they are ruled out separately.
    EXPECT_EQ(licence.find("\\par\\par\\par"), std::string::npos);
    EXPECT_TRUE(IsSevenBit(licence));
    EXPECT_EQ(HasCyrillic(licence), russian);
    EXPECT_EQ(licence.back(), '}');
  }
  EXPECT_NE(LicenceText(true), LicenceText(false));
}

// The language file's LCID decides, through RussianSpeakingLCIDs, whether the
// licence and the help are Russian.
class TextLanguageTest : public ::testing::Test {
 protected:
  // The order of these members matters: the settings are loaded from the program folder, and
  // config refers into the settings, which the shared pointer keeps alive.
  test::ProgramFolder program;
  std::shared_ptr<TMainSettings> settings = LoadMainSettings(program.host);
  TMainConfiguration& config = settings->Configuration;

  // The licence the window shows once the language `name` is loaded.
  std::string LicenceFor(const std::wstring& name) {
    // Loading must come first, as it puts the language's LCID into config, where IsRussianSpeaking
    // looks.
    LoadLanguage(SystemFileSystem(), config, name);
    return LicenceText(IsRussianSpeaking(config));
  }
  std::string HelpFor(const std::wstring& name, int topic) {
    LoadLanguage(SystemFileSystem(), config, name);
    return HelpText(topic, IsRussianSpeaking(config));
  }
};

TEST_F(TextLanguageTest, ChosenByTheLoadedLanguage) {
  // An empty russianLcids stands for the default list. A list that is given replaces the default,
  // so 1049 is not Russian when only 1031 is listed. The entry " 1049" does not match either,
  // because of its space.
  struct Case {
    std::wstring lcid;  // empty: no language file
    std::wstring russianLcids;
    bool russian;
  } cases[] = {
      {L"", L"", false},
      {L"1049", L"", true},
      {L"1058", L"", true},
      {L"2115", L"", true},
      {L"1031", L"", false},
      {L"1033", L"", false},
      {L"1031", L"1031,1049", true},
      {L"1049", L"1031", false},
      {L"1049", L" 1049", false},
  };
  // Saved before the loop, since each case overwrites the setting and the next may need the
  // default again.
  const std::wstring defaultLcids = config.RussianSpeakingLCIDs;
  for (const Case& c : cases) {
    config.RussianSpeakingLCIDs = c.russianLcids.empty() ? defaultLcids : c.russianLcids;
    program.Write(L"Languages\\Test.lng", L"LCID=" + c.lcid + L"\r\n");
    // The file is written in each case, but an empty name leaves it unused, which tests the choice
    // without a language.
    const std::wstring name = c.lcid.empty() ? L"" : L"Test";
    EXPECT_EQ(LicenceFor(name), LicenceText(c.russian)) << c.lcid << L" in " << c.russianLcids;
    // The help must follow the same choice as the licence; one topic is enough to show it.
    EXPECT_EQ(HelpFor(name, 13), HelpText(13, c.russian)) << c.lcid << L" in " << c.russianLcids;
  }
}

TEST_F(TextLanguageTest, ShippedLanguages) {
  const std::wstring examples = test::ExamplesFolder();
  // The example files may be missing where the tests run, which is no failure.
  if (examples.empty()) GTEST_SKIP() << "examples not found beside the sources";
  // Points the loader at the shipped files instead of the test's own folder.
  config.LanguagesDirectory = examples + L"Languages" + kSep;
  EXPECT_EQ(LicenceFor(L"Russian"), LicenceText(true));
  EXPECT_EQ(HelpFor(L"Russian", 9), HelpText(9, true));
  EXPECT_EQ(LicenceFor(L"Deutsch"), LicenceText(false));
  EXPECT_EQ(HelpFor(L"Deutsch", 9), HelpText(9, false));
}

}  // namespace
}  // namespace zv
