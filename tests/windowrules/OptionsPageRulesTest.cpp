/*
 * Exercises what the Options page does with its controls, working on the settings objects
 * directly. The Store functions write a control's value into TMainSettings and may set a flag in
 * ChangedOptions, while edits of the forbidden lists are flagged in TProgramState. Filling the
 * page runs the same store functions as typing does, so MarkOptionsSetByFilling has to come after
 * them to put the flags right before anything is saved. The other tests cover the binding table,
 * from which the rows, labels and help topics of the page are taken.
 */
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
  // A copy, because StoreOptionText writes into settings.Configuration while these texts are still
  // being read.
  const TMainConfiguration c = settings.Configuration;
  StoreOptionText(settings, host, Option::kPresetsDirectory, c.PresetsDirectorySetting);
  StoreOptionText(settings, host, Option::kFreePresetsDirectory, c.FreePresetsDirectorySetting);
  StoreOptionText(settings, host, Option::kLanguagesDirectory, c.LanguagesDirectorySetting);
  StoreOptionText(settings, host, Option::kExternalEditor, c.ExternalEditorSetting);
  StoreForbiddenSections(settings, state, settings.Forbidden.GetSectionsText());
  // Has to be last: storing the sections has just set ForbiddenEdited as if the user had typed
  // them, and this call clears it again.
  MarkOptionsSetByFilling(settings, state);
}

TEST(OptionsPageRules, FreshConfigClosedUntouchedGainsOnlyTheThreeSwitches) {
  ProgramFolder program;
  program.Write(L"Config.ini", L"[Configuration]\r\n");
  auto settings = LoadMainSettings(program.host);
  TProgramState state;
  FillAsThePageDoes(*settings, state, program.host);
  SaveMainConfiguration(program.host, *settings, state, TWindowPlacement{});
  // The comparison is by bytes, so it also fixes the order of the keys, the CR LF line ends and
  // the closing blank line. Putting back the unchanged folder, editor and section texts must add
  // no key of its own.
  EXPECT_EQ(program.dir.ReadBytes(L"Config.ini"),
            "[Configuration]\r\nTopMost=1\r\nAutoClose=0\r\nShowProgress=1\r\n\r\n");
}

TEST(OptionsPageRules, FolderEditStoresResolvesAndMarks) {
  ProgramFolder program;
  auto settings = LoadMainSettings(program.host);
  // The pointers to members let one loop check each option's pair of fields: the text as typed,
  // and the folder worked out from it.
  struct Case {
    Option key;
    ChangedOption mark;
    std::wstring TMainConfiguration::* setting;
    std::wstring TMainConfiguration::* resolved;
  };
  const Case cases[] = {
      {Option::kPresetsDirectory, coPresetsDirectory, &TMainConfiguration::PresetsDirectorySetting,
       &TMainConfiguration::PresetsDirectory},
      {Option::kFreePresetsDirectory, coFreePresetsDirectory, &TMainConfiguration::FreePresetsDirectorySetting,
       &TMainConfiguration::FreePresetsDirectory},
      {Option::kLanguagesDirectory, coLanguagesDirectory, &TMainConfiguration::LanguagesDirectorySetting,
       &TMainConfiguration::LanguagesDirectory},
  };
  for (const Case& c : cases) {
    StoreOptionText(*settings, program.host, c.key, L"Elsewhere");
    EXPECT_TRUE(settings->ChangedOptions[c.mark]) << static_cast<int>(c.key);
    EXPECT_EQ(settings->Configuration.*c.setting, L"Elsewhere");
    // A relative folder is resolved against the program folder and gains a closing separator,
    // while the setting keeps the bare text. That way the file can store what the user typed.
    EXPECT_EQ(settings->Configuration.*c.resolved, program.Path(L"Elsewhere") + kSep) << static_cast<int>(c.key);
  }
  StoreOptionText(*settings, program.host, Option::kExternalEditor, L"");
  EXPECT_TRUE(settings->ChangedOptions[coExternalEditor]);
  // An empty editor text is still a change and is marked, but the editor that gets used becomes
  // notepad.exe.
  EXPECT_EQ(settings->Configuration.ExternalEditor, L"notepad.exe");
}

TEST(OptionsPageRules, SwitchesStoreAndMarkTheirOwnKeyOnly) {
  TMainSettings settings;
  StoreOptionSwitch(settings, Option::kTerminateAfterWait, true);
  EXPECT_TRUE(settings.Configuration.TerminateAfterWait);
  int marked = 0;
  // Adding the flags up proves that no other option was marked along with the switch; checking its
  // own flag alone would miss that.
  for (bool mark : settings.ChangedOptions) marked += mark;
  EXPECT_EQ(marked, 1);
  EXPECT_TRUE(settings.ChangedOptions[coTerminateAfterWait]);
  // A key that is not a switch changes nothing.
  StoreOptionSwitch(settings, Option::kLanguage, true);
  EXPECT_FALSE(settings.ChangedOptions[coLanguage]);
}

TEST(OptionsPageRules, FillingClearsForbiddenEdited) {
  TMainSettings settings;
  TProgramState state;
  // Storing the sections marks them as edited. The fill then clears only the mark, and the text
  // itself survives.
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
  // The 500 passed below is the fallback, returned here only for -2, which is under the smallest
  // allowed value of -1. Reading stops at the first character that is no digit, so "12ms" gives
  // 12, and text without leading digits gives 0, not the fallback.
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
  // Box n, counted from 0, stands for bit n: the fifth box alone is 1 << 4 = 16, and all six
  // together are 1 + 2 + 4 + 8 + 16 + 32 = 63.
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
    // Holds for the empty mask too: storing no ticked boxes still counts as an edit.
    EXPECT_TRUE(state.ForbiddenEdited);
    // The way back from the mask must tick the same boxes, otherwise reopening the page would show
    // something else than was stored.
    EXPECT_EQ(ForbiddenBoxesOf(settings.Forbidden), c.ticked);
  }
}

TEST(OptionsPageRules, LanguageOfTheChosenEntry) {
  // Entry 0 is the "not set" line, whose visible text must not be stored as a language name. An
  // index of -1, with nothing chosen, gives the same empty result.
  EXPECT_EQ(LanguageOfEntry(0, L"(not set) [English]"), L"");
  EXPECT_EQ(LanguageOfEntry(-1, L""), L"");
  EXPECT_EQ(LanguageOfEntry(2, L"Russian"), L"Russian");
}

// Every control of a row (label, edit, "...", unit) shows the row's topic.
TEST(OptionsPageRules, HelpTopicPerRow) {
  struct Case {
    Option option;
    int topic;
  };
  const Case cases[] = {
      {Option::kPresetsDirectory, 1},   {Option::kLanguage, 9},          {Option::kCloseProcessWait, 13},
      {Option::kTerminateAfterWait, 14}, {Option::kGUIRectangle, 21},     {Option::kForbiddenActions, 19},
      {Option::kForbiddenSections, 20}, {Option::kFreePresetsDirectory, 15}, {Option::kJournalDirectory, 22},
      {Option::kJournalKeep, 23},       {Option::kLogLevel, 0},
  };
  for (const Case& c : cases) {
    const int topic = Binding(c.option).helpTopic;
    EXPECT_EQ(topic, c.topic) << static_cast<int>(c.option);
    // Topic 0 means that a row has no help, so its text is empty; every other topic listed must
    // have one.
    EXPECT_EQ(HelpText(topic, false).empty(), c.topic == 0);
  }
}

// The page built from the table: each group's rows, top to bottom.
TEST(OptionsPageRules, GroupsHoldTheirRowsInPlaceOrder) {
  using O = Option;
  struct Case {
    OptionGroup group;
    std::vector<Option> rows;
  };
  // The order inside each list is part of the check, since it is the order of the rows on the
  // page. Moving a binding in the table can therefore break this test without any option being
  // lost.
  const Case cases[] = {
      {OptionGroup::kLanguage, {O::kLanguage, O::kLanguagesDirectory}},
      {OptionGroup::kMain,
       {O::kPresetsDirectory, O::kFreePresetsDirectory, O::kShowFreePresets, O::kJournalDirectory, O::kJournalKeep,
        O::kKeepLayout}},
      {OptionGroup::kGui, {O::kTopMost, O::kGUIRectangle, O::kShowProgress, O::kAutoClose}},
      {OptionGroup::kEditor, {O::kExternalEditor}},
      {OptionGroup::kProcesses, {O::kCloseProcessWait, O::kTerminateAfterWait}},
      {OptionGroup::kForbiddance, {O::kForbiddenActions, O::kForbiddenSections}},
  };
  for (const Case& c : cases) {
    std::vector<Option> rows;
    for (const OptionBinding* row : OptionRowsOf(c.group)) rows.push_back(row->id);
    EXPECT_EQ(rows, c.rows) << static_cast<int>(c.group);
  }
}

TEST(OptionsPageRules, NumbersAreMarkedWhenChangedOrWhenLeft) {
  TMainSettings settings;
  settings.Configuration.JournalKeep = 50;
  // Storing the value that is already there leaves the option unmarked; the change to 7 marks it
  // at once.
  StoreOptionNumber(settings, Option::kJournalKeep, L"50");
  EXPECT_FALSE(settings.ChangedOptions[coJournalKeep]);
  StoreOptionNumber(settings, Option::kJournalKeep, L"7");
  EXPECT_TRUE(settings.ChangedOptions[coJournalKeep]);
  EXPECT_EQ(settings.Configuration.JournalKeep, 7);

  // The wait is stored while it is typed, but not marked yet. Leaving the edit marks it and
  // returns the text to show, with "007" tidied to "7".
  StoreOptionNumber(settings, Option::kCloseProcessWait, L"007");
  EXPECT_EQ(settings.Configuration.CloseProcessWait, 7);
  EXPECT_FALSE(settings.ChangedOptions[coCloseProcessWait]);
  EXPECT_EQ(LeaveOptionNumber(settings, Option::kCloseProcessWait), L"7");
  EXPECT_TRUE(settings.ChangedOptions[coCloseProcessWait]);
}

TEST(OptionsPageRules, LabelsComeFromTheLanguageThroughTheBindings) {
  TLanguage language = EnglishLanguage();
  EXPECT_EQ(OptionLabel(language, Binding(Option::kPresetsDirectory)), L"Categories folder:");
  EXPECT_EQ(OptionLabel(language, Binding(Option::kLanguage)), L"(not set) [English]");
  // An option without a label gives an empty text.
  EXPECT_EQ(OptionLabel(language, Binding(Option::kLogLevel)), L"");
  // Changing one text of the language must change the label of the row bound to it, which shows
  // that labels are looked up and not fixed.
  language.Texts[ltStayOnTop] = L"Поверх окон";
  EXPECT_EQ(OptionLabel(language, Binding(Option::kTopMost)), L"Поверх окон");
}

}  // namespace
}  // namespace zv
