#include "windowrules/OptionsPageRules.h"

#include <gtest/gtest.h>

#include "about/BuiltInTexts.h"
#include "config/ConfigTestSupport.h"
#include "config/MainConfiguration.h"

namespace zv {
namespace {

using test::ProgramFolder;

// What the Options page does when it is filled: every edit's text is set
// again (its change action stores it) and the marks of the fill follow.
void FillAsThePageDoes(TMainSettings& settings, TProgramState& state, const HostContext& host) {
  const TMainConfiguration c = settings.Configuration;
  StoreOptionText(settings, host, L"PresetsDirectory", c.PresetsDirectorySetting);
  StoreOptionText(settings, host, L"FreePresetsDirectory", c.FreePresetsDirectorySetting);
  StoreOptionText(settings, host, L"LanguagesDirectory", c.LanguagesDirectorySetting);
  StoreOptionText(settings, host, L"ExternalEditor", c.ExternalEditorSetting);
  StoreForbiddenSections(settings, state, settings.Forbidden.GetSectionsText());
  MarkOptionsSetByFilling(settings, state);
}

TEST(OptionsPageRules, FreshConfigClosedUntouchedGainsOnlyTheThreeSwitches) {
  ProgramFolder program;
  program.Write(L"Config.ini", L"[Configuration]\r\n");
  auto settings = LoadMainSettings(program.host);
  TProgramState state;
  FillAsThePageDoes(*settings, state, program.host);
  SaveMainConfiguration(program.host, *settings, state, TWindowPlacement{});
  EXPECT_EQ(program.dir.ReadBytes(L"Config.ini"),
            "[Configuration]\r\nTopMost=1\r\nAutoClose=0\r\nShowProgress=1\r\n\r\n");
}

TEST(OptionsPageRules, FolderEditStoresResolvesAndMarks) {
  ProgramFolder program;
  auto settings = LoadMainSettings(program.host);
  struct Case {
    const wchar_t* key;
    ChangedOption mark;
    std::wstring TMainConfiguration::* setting;
    std::wstring TMainConfiguration::* resolved;
  };
  const Case cases[] = {
      {L"PresetsDirectory", coPresetsDirectory, &TMainConfiguration::PresetsDirectorySetting,
       &TMainConfiguration::PresetsDirectory},
      {L"FreePresetsDirectory", coFreePresetsDirectory, &TMainConfiguration::FreePresetsDirectorySetting,
       &TMainConfiguration::FreePresetsDirectory},
      {L"LanguagesDirectory", coLanguagesDirectory, &TMainConfiguration::LanguagesDirectorySetting,
       &TMainConfiguration::LanguagesDirectory},
  };
  for (const Case& c : cases) {
    StoreOptionText(*settings, program.host, c.key, L"Elsewhere");
    EXPECT_TRUE(settings->ChangedOptions[c.mark]) << c.key;
    EXPECT_EQ(settings->Configuration.*c.setting, L"Elsewhere");
    EXPECT_EQ(settings->Configuration.*c.resolved, program.Path(L"Elsewhere") + kSep) << c.key;
  }
  StoreOptionText(*settings, program.host, L"ExternalEditor", L"");
  EXPECT_TRUE(settings->ChangedOptions[coExternalEditor]);
  EXPECT_EQ(settings->Configuration.ExternalEditor, L"notepad.exe");
}

TEST(OptionsPageRules, SwitchesStoreAndMarkTheirOwnKeyOnly) {
  TMainSettings settings;
  StoreOptionSwitch(settings, L"TerminateAfterWait", true);
  EXPECT_TRUE(settings.Configuration.TerminateAfterWait);
  int marked = 0;
  for (bool mark : settings.ChangedOptions) marked += mark;
  EXPECT_EQ(marked, 1);
  EXPECT_TRUE(settings.ChangedOptions[coTerminateAfterWait]);
  // A key that is not a switch changes nothing.
  StoreOptionSwitch(settings, L"Language", true);
  EXPECT_FALSE(settings.ChangedOptions[coLanguage]);
}

TEST(OptionsPageRules, FillingClearsForbiddenEdited) {
  TMainSettings settings;
  TProgramState state;
  StoreForbiddenSections(settings, state, L"r d");
  EXPECT_TRUE(state.ForbiddenEdited);
  MarkOptionsSetByFilling(settings, state);
  EXPECT_FALSE(state.ForbiddenEdited);
  EXPECT_EQ(settings.Forbidden.GetSectionsText(), L"r d");
}

TEST(OptionsPageRules, WaitTextKeepsOnlyValuesFromMinusOne) {
  struct Case {
    const wchar_t* text;
    int32_t stored;
  };
  const Case cases[] = {
      {L"007", 7}, {L"", 0}, {L"-1", -1}, {L"-2", 500}, {L"12ms", 12}, {L"abc", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberFromText(c.text, 500), c.stored) << c.text;
}

TEST(OptionsPageRules, ForbiddenMaskFromTheBoxes) {
  struct Case {
    ForbiddenBoxes ticked;
    uint8_t mask;
  };
  const Case cases[] = {
      {{true, false, false, false, false, false}, 1},  {{false, true, false, false, false, false}, 2},
      {{false, false, true, false, false, false}, 4},  {{false, false, false, true, false, false}, 8},
      {{false, false, false, false, true, false}, 16}, {{false, false, false, false, false, true}, 32},
      {{true, true, true, true, true, true}, 63},      {{}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ForbiddenMaskFromBoxes(c.ticked), c.mask);
    TMainSettings settings;
    TProgramState state;
    StoreForbiddenMask(settings, state, c.ticked);
    EXPECT_EQ(settings.Forbidden.GetActions(), c.mask);
    EXPECT_TRUE(state.ForbiddenEdited);
    EXPECT_EQ(ForbiddenBoxesOf(settings.Forbidden), c.ticked);
  }
}

TEST(OptionsPageRules, LanguageOfTheChosenEntry) {
  EXPECT_EQ(LanguageOfEntry(0, L"(not set) [English]"), L"");
  EXPECT_EQ(LanguageOfEntry(-1, L""), L"");
  EXPECT_EQ(LanguageOfEntry(2, L"Russian"), L"Russian");
}

TEST(OptionsPageRules, HelpTopicPerControlKind) {
  struct Case {
    OptionControl control;
    int topic;
  };
  const Case cases[] = {
      {OptionControl::kCategoriesFolderLabel, 1}, {OptionControl::kCategoriesFolderEdit, 1},
      {OptionControl::kResolvedBox, 0},           {OptionControl::kLanguageInfoBox, 0},
      {OptionControl::kPage, 0},                  {OptionControl::kLanguageList, 9},
      {OptionControl::kWaitLabel, 13},            {OptionControl::kWaitEdit, 13},
      {OptionControl::kMillisecondsLabel, 13},    {OptionControl::kSystemDialogs, 14},
      {OptionControl::kSavePosition, 21},         {OptionControl::kForbiddenActionBox, 19},
      {OptionControl::kForbiddenSectionsEdit, 20}, {OptionControl::kFreePresetsFolderLabel, 15},
      {OptionControl::kJournalFolderEdit, 22},    {OptionControl::kJournalKeepEdit, 23},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HelpTopicOf(c.control), c.topic) << static_cast<int>(c.control);
    EXPECT_EQ(HelpText(HelpTopicOf(c.control), false).empty(), c.topic == 0);
  }
}

TEST(OptionsPageRules, LabelsComeFromTheLanguageThroughTheBindings) {
  TLanguage language = EnglishLanguage();
  EXPECT_EQ(OptionLabel(language, *FindOptionBinding(L"PresetsDirectory")), L"Categories folder:");
  EXPECT_EQ(OptionLabel(language, *FindOptionBinding(L"Language")), L"(not set) [English]");
  EXPECT_EQ(OptionLabel(language, *FindOptionBinding(L"LogLevel")), L"");
  language.Texts[ltStayOnTop] = L"Поверх окон";
  EXPECT_EQ(OptionLabel(language, *FindOptionBinding(L"TopMost")), L"Поверх окон");
}

}  // namespace
}  // namespace zv
