/*
 * Checks how Config.ini becomes settings in memory and how those settings go back into the file.
 * Loading gives a missing key its default, reads numbers and switches, and turns paths into full
 * ones while keeping the raw text of the setting for saving. Saving merges into the text already
 * on disk: marks and the program state decide which keys change, and the other lines keep their
 * content and order. The fixture builds a new program folder and environment for each of its
 * tests, so the usual course is to write a file, load it, change the settings, save, and compare
 * the exact bytes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "config/ConfigTestSupport.h"
#include "config/MainConfiguration.h"
#include "foundation/PathUtils.h"
#include "platform/HostFiles.h"
#include "support/UnreadableFile.h"

namespace zv {
namespace {

using test::ProgramFolder;

class MainConfigurationTest : public ::testing::Test {
 protected:
  ProgramFolder program;
  // Ends with a separator, so expected paths are built by appending a name directly.
  const std::wstring& root() const { return program.host.programFolder; }
  // Replaces Config.ini and loads it into a new settings object, so one test can load several
  // texts in turn and compare them.
  std::shared_ptr<TMainSettings> LoadWith(const std::wstring& configText) {
    program.Write(L"Config.ini", configText);
    return LoadMainSettings(program.host);
  }
};

TEST_F(MainConfigurationTest, DefaultsWithoutConfigIni) {
  // The fixture has written no Config.ini, so each value below is a built-in default or is derived
  // from the program folder.
  const auto settings = LoadMainSettings(program.host);
  const TMainConfiguration& c = settings->Configuration;
  EXPECT_EQ(c.PresetsDirectory, root() + L"Presets" + kSep);
  EXPECT_EQ(c.PresetsDirectorySetting, L"");
  EXPECT_EQ(c.DefaultDirectory, root());
  EXPECT_EQ(c.LogFile, root() + L"zarvo.log");
  EXPECT_EQ(c.LogLevel, 3);
  EXPECT_TRUE(c.TopMost);
  EXPECT_FALSE(c.AutoClose);
  EXPECT_EQ(c.LastCategory, L"");
  EXPECT_EQ(c.Language, L"");
  EXPECT_EQ(c.LanguagesDirectory, root() + L"Languages" + kSep);
  EXPECT_TRUE(c.ShowProgress);
  EXPECT_EQ(c.ExternalEditor, L"notepad.exe");
  EXPECT_EQ(c.ExternalEditorSetting, L"");
  EXPECT_EQ(c.CloseProcessWait, 3000);
  EXPECT_FALSE(c.TerminateAfterWait);
  // Free presets have no default folder of their own: they follow the resolved PresetsDirectory,
  // as the cases of the folder rule confirm for other values.
  EXPECT_EQ(c.FreePresetsDirectory, c.PresetsDirectory);
  EXPECT_TRUE(c.ShowFreePresets);
  EXPECT_TRUE(c.PreferSystemDialogs);
  EXPECT_EQ(c.RussianSpeakingLCIDs, L"1049,1058,1059,1064,1067,1087,1088,1092,2073,2092,2115");
  EXPECT_EQ(c.ForbiddenActions, 0);
  EXPECT_EQ(c.GUIRectangle, L"");
  EXPECT_TRUE(settings->PreActions.empty());
  EXPECT_TRUE(settings->PostActions.empty());
  EXPECT_EQ(settings->Forbidden.GetActions(), 0);
  EXPECT_TRUE(settings->Forbidden.ForbiddenSectionList.empty());
  EXPECT_FALSE(settings->ConfigurationUnreadable);
  for (bool changed : settings->ChangedOptions) EXPECT_FALSE(changed);
  EXPECT_FALSE(program.dir.Exists(L"Config.ini"));  // reading never creates it
}

TEST_F(MainConfigurationTest, FolderRule) {
#ifdef _WIN32
  const std::wstring absolute = L"D:\\Sets", network = L"\\\\server\\share\\sets\\";
#else
  // A leading backslash marks a full path on this host too, and a trailing one counts as a
  // separator, so the network value must come back unchanged, with no '/' added.
  const std::wstring absolute = L"/srv/sets", network = L"\\srv\\sets\\";
#endif
  // A relative value goes below the program folder, a full path stays where it is, and one
  // separator is added only if the value does not end with one: "Data" plus a separator gives
  // root, "Data" and a single separator. Backslashes inside the value are left alone.
  struct Case {
    std::wstring value, expected;
  } cases[] = {
      {L"", root() + L"Presets" + kSep},
      {L"Data\\Sets", root() + L"Data\\Sets" + kSep},
      {L"Data" + std::wstring(1, kSep), root() + L"Data" + kSep},
      {L"%HOME%\\x", root() + L"%HOME%\\x" + kSep},  // folders are not expanded
      {absolute, absolute + kSep},
      {network, network},
  };
  // HOME has to be set for the %HOME% case to prove anything: the name of an unset variable would
  // stay in the text even if folders were expanded.
  program.env.Set(L"HOME", L"/home/user");
  for (const Case& c : cases) {
    const auto settings = LoadWith(L"[Configuration]\r\nPresetsDirectory=" + c.value + L"\r\n");
    EXPECT_EQ(settings->Configuration.PresetsDirectory, c.expected) << c.value;
    // The raw text is kept beside the resolved folder, because saving writes the setting back as
    // the user typed it and not as a full path.
    EXPECT_EQ(settings->Configuration.PresetsDirectorySetting, c.value);
    EXPECT_EQ(settings->Configuration.FreePresetsDirectory, c.expected) << "defaults to PresetsDirectory";
  }
}

TEST_F(MainConfigurationTest, EveryPathKeyResolved) {
  // The value lies below the program folder, so the expanded editor path is a full one on either
  // host.
  program.env.Set(L"TOOLS", root() + L"tools");
  const auto settings = LoadWith(
      L"[Configuration]\r\n"
      L"DefaultDirectory=Work\r\n"
      L"LogFile=logs\\z.log\r\n"
      L"LanguagesDirectory=Lang\r\n"
      L"FreePresetsDirectory=Free\r\n"
      L"ExternalEditor=%TOOLS%\\ed.exe\r\n");
  const TMainConfiguration& c = settings->Configuration;
  EXPECT_EQ(c.DefaultDirectory, root() + L"Work" + kSep);
  // A file is resolved against the program folder like the directories, but gets no separator at
  // its end.
  EXPECT_EQ(c.LogFile, root() + L"logs\\z.log");
  EXPECT_EQ(c.LanguagesDirectory, root() + L"Lang" + kSep);
  EXPECT_EQ(c.LanguagesDirectorySetting, L"Lang");
  EXPECT_EQ(c.FreePresetsDirectory, root() + L"Free" + kSep);
  EXPECT_EQ(c.ExternalEditor, root() + L"tools\\ed.exe");
  EXPECT_EQ(c.ExternalEditorSetting, L"%TOOLS%\\ed.exe");
}

TEST_F(MainConfigurationTest, ExternalEditorNameStaysRelative) {
  // A bare name is not joined to the program folder, unlike the folder settings. An unset variable
  // stays in the text as written, and an empty setting falls back to the default editor.
  EXPECT_EQ(ResolveExternalEditor(L"ed.exe", program.host), L"ed.exe");
  EXPECT_EQ(ResolveExternalEditor(L"%NOT_SET%\\ed", program.host), L"%NOT_SET%\\ed");
  EXPECT_EQ(ResolveExternalEditor(L"", program.host), L"notepad.exe");
}

// One file covers the conversion rules together. Keys are matched with their exact letter case, so
// the earlier closeprocesswait=5 does not hide CloseProcessWait=-1ms, whose leading number gives
// -1.
TEST_F(MainConfigurationTest, ValueTypes) {
  const auto settings = LoadWith(
      L"[Configuration]\r\n"
      L"topmost=0\r\n"            // another letter case: not recognised
      L"closeprocesswait=5\r\n"
      L"LogLevel=260\r\n"         // cut to 8 bits
      L"ShowProgress=yes\r\n"     // only "1" is true
      L"TerminateAfterWait=1\r\n"
      L"CloseProcessWait=-1ms\r\n"
      L"ForbiddenActions=300\r\n"
      L"ForbiddenSections=f,r ir\r\n"
      L"RussianSpeakingLCIDs=\r\n"
      L"Language=Russian\r\n");
  const TMainConfiguration& c = settings->Configuration;
  EXPECT_TRUE(c.TopMost);
  // 260 - 256 = 4: only the low 8 bits are kept.
  EXPECT_EQ(c.LogLevel, 4);
  EXPECT_FALSE(c.ShowProgress);
  EXPECT_TRUE(c.TerminateAfterWait);
  EXPECT_EQ(c.CloseProcessWait, -1);
  EXPECT_EQ(c.ForbiddenActions, 300);
  // The configuration keeps the full 300, while the list of forbidden actions takes its low 8
  // bits: 300 - 256 = 44.
  EXPECT_EQ(settings->Forbidden.GetActions(), 44);
  // Both a comma and a space separate section names, so "f,r ir" gives three entries.
  EXPECT_EQ(settings->Forbidden.ForbiddenSectionList, (TStringList{L"f", L"r", L"ir"}));
  // An empty value counts as present here, so the default list of LCIDs is not put in its place.
  // An empty PresetsDirectory, in contrast, does take its default.
  EXPECT_EQ(c.RussianSpeakingLCIDs, L"");  // present and empty
  EXPECT_EQ(c.Language, L"Russian");

  const auto letters = LoadWith(L"[Configuration]\r\nCloseProcessWait=soon\r\nLogLevel=x\r\n");
  EXPECT_EQ(letters->Configuration.CloseProcessWait, 0) << "text without a digit gives 0, not the default";
  EXPECT_EQ(letters->Configuration.LogLevel, 0);
}

// A journal size without a number keeps the default, told on standard
// error, where 0 would turn the journal off; a number, 0 too, is taken.
TEST_F(MainConfigurationTest, AJournalSizeThatIsNoNumberKeepsTheDefault) {
  // A lone sign or an empty value is no number, while leading digits are enough: "7 entries" gives
  // 7. The last case has no JournalKeep line, so it takes 50 silently, and it shows that a bad
  // number under another key is not reported.
  struct Case {
    std::wstring line;
    int32_t keep;
    std::string told;
  } cases[] = {
      {L"JournalKeep=abc", 50, "zarvo: JournalKeep=abc in Config.ini is not a number; the journal keeps 50 entries\n"},
      {L"JournalKeep=-", 50, "zarvo: JournalKeep=- in Config.ini is not a number; the journal keeps 50 entries\n"},
      {L"JournalKeep=", 50, "zarvo: JournalKeep= in Config.ini is not a number; the journal keeps 50 entries\n"},
      {L"JournalKeep=0", 0, ""},
      {L"JournalKeep=7 entries", 7, ""},
      {L"JournalKeep=+3", 3, ""},
      {L"CloseProcessWait=soon", 50, ""},
  };
  for (const Case& c : cases) {
    // The capture must begin before the load that may print. Reading the captured text ends it,
    // which each round needs because GoogleTest allows one stderr capture at a time.
    testing::internal::CaptureStderr();
    const auto settings = LoadWith(L"[Configuration]\r\n" + c.line + L"\r\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.told);
    EXPECT_EQ(settings->Configuration.JournalKeep, c.keep) << c.line;
  }
}

TEST_F(MainConfigurationTest, ActionListsKeepCommentsAndOrder) {
  const auto settings = LoadWith(
      L"[PreActions]\r\n;first\r\npet|a.exe\r\n#wait|10\r\n"
      L"[PostActions]\r\npee|b.exe\r\n");
  // Lines are taken whole and in file order. A line starting with ';' is an entry here too, so
  // saving the list would not lose it.
  EXPECT_EQ(settings->PreActions, (TStringList{L";first", L"pet|a.exe", L"#wait|10"}));
  EXPECT_EQ(settings->PostActions, (TStringList{L"pee|b.exe"}));
}

TEST_F(MainConfigurationTest, NewEmptyMainSettingsHoldsOnlyTheProgramFolder) {
  // No defaults are applied on this path: the wait is 0 and not 3000, and free presets are hidden
  // although a load without a file shows them.
  const auto settings = NewEmptyMainSettings(program.host);
  EXPECT_EQ(settings->Configuration.DefaultDirectory, root());
  EXPECT_EQ(settings->Configuration.PresetsDirectory, L"");
  EXPECT_EQ(settings->Configuration.CloseProcessWait, 0);
  EXPECT_FALSE(settings->Configuration.ShowFreePresets);
  EXPECT_EQ(settings->Forbidden.GetActions(), 0);
}

TEST(IsRussianSpeaking, ExactEntriesAndCache) {
  // Entries are split at commas and compared whole, without trimming: "1049, 1058" holds " 1058",
  // which is not "1058", and "104" does not match the start of "1049". The gap in "1049,,1058" is
  // an empty entry, so it matches an empty LCID.
  struct Case {
    std::wstring lcids, lcid;
    bool expected;
  } cases[] = {
      {L"1049,1058", L"1058", true}, {L"1049,1058", L"1033", false}, {L"1049, 1058", L"1058", false},
      {L"1049", L"104", false},      {L"", L"0", false},             {L"1049,,1058", L"", true},
  };
  for (const Case& c : cases) {
    TMainConfiguration config;
    config.RussianSpeakingLCIDs = c.lcids;
    config.LanguageLCID = c.lcid;
    EXPECT_EQ(IsRussianSpeaking(config), c.expected) << c.lcids << " / " << c.lcid;
    EXPECT_EQ(config.RussianSpeakingCached, c.expected) << "only a true answer is cached";
  }
  TMainConfiguration config;
  config.RussianSpeakingLCIDs = L"1049";
  config.LanguageLCID = L"1049";
  ASSERT_TRUE(IsRussianSpeaking(config));
  config.LanguageLCID = L"1033";
  // A cached yes is returned without looking at the LCID, so code that changes the language must
  // clear the cache first.
  EXPECT_TRUE(IsRussianSpeaking(config)) << "cached until cleared";
  config.RussianSpeakingCached = false;
  EXPECT_FALSE(IsRussianSpeaking(config));
}

// A "no" is kept for its LCID only: another language asks again, and so does
// the same one once the cache is cleared.
TEST(IsRussianSpeaking, NoIsCachedForItsLcidOnly) {
  TMainConfiguration config;
  config.RussianSpeakingLCIDs = L"1049,1058";
  config.LanguageLCID = L"1033";
  ASSERT_FALSE(IsRussianSpeaking(config));
  config.LanguageLCID = L"1058";
  EXPECT_TRUE(IsRussianSpeaking(config)) << "a new LCID is looked up";

  // The yes for 1058 would otherwise answer for 1033 as well.
  config.RussianSpeakingCached = false;
  config.LanguageLCID = L"1033";
  ASSERT_FALSE(IsRussianSpeaking(config));
  config.RussianSpeakingLCIDs = L"1033";
  // The flag is already false at this point, yet the new list is not consulted: a remembered no is
  // held apart from the flag, so after a change of the list the cache has to be cleared by the
  // function below.
  EXPECT_FALSE(IsRussianSpeaking(config)) << "kept while the LCID stays";
  ClearRussianSpeakingCache(config);
  EXPECT_TRUE(IsRussianSpeaking(config)) << "asked again once cleared";
}

// --- saving ---

class SaveMainConfigurationTest : public MainConfigurationTest {
 protected:
  TProgramState state;
  // Not maximized and with the position to be saved, so a save writes GUIRectangle=10,20,800,600,0
  // unless a test switches SavePosition off.
  TWindowPlacement placement{10, 20, 800, 600, false, true};

  // Runs the whole cycle over the given text and returns the raw bytes, so that line breaks, blank
  // lines and key order are compared too. The change runs between load and save, where the program
  // would edit the settings.
  std::string SaveOver(const std::wstring& configText, const std::function<void(TMainSettings&)>& change) {
    auto settings = LoadWith(configText);
    change(*settings);
    SaveMainConfiguration(program.host, *settings, state, placement);
    return program.dir.ReadBytes(L"Config.ini");
  }
};

// Mixes what a save must leave alone (comments, an unknown key, an action list) with keys it may
// change. The empty LanguagesDirectory line is there to be removed, and the absent TopMost and
// AutoClose to be added.
const wchar_t kFullConfig[] =
    L"; settings of the program\r\n"
    L"[Configuration]\r\n"
    L"PresetsDirectory=Sets\r\n"
    L"DefaultDirectory=Work\r\n"
    L"LogLevel=5\r\n"
    L"Unknown=kept\r\n"
    L"LanguagesDirectory=\r\n"
    L"Language=de\r\n"
    L"CloseProcessWait=100\r\n"
    L"TerminateAfterWait=1\r\n"
    L"ShowFreePresets=0\r\n"
    L"PreferSystemDialogs=0\r\n"
    L"ForbiddenActions=3\r\n"
    L"ForbiddenSections=r\r\n"
    L"[PreActions]\r\n"
    L";note\r\n"
    L"pet|x.exe\r\n";

// What filling the Options page marks: closing without touching anything.
void MarkAsOptionsPageFill(TMainSettings& s) {
  for (ChangedOption option : {coPresetsDirectory, coTopMost, coAutoClose, coLanguagesDirectory, coShowProgress,
                               coExternalEditor, coFreePresetsDirectory})
    s.ChangedOptions[option] = true;
}

// A marked option is written even if its value is unchanged, so TopMost=1 appears from the
// default. Marked texts that are empty get no line, and the empty LanguagesDirectory line goes.
// Known keys keep their place, new ones go to the end of the section, and sections are parted by a
// blank line. LastCategory is written without a mark.
TEST_F(SaveMainConfigurationTest, ClosingUntouchedWritesOnlyTheFilledOptions) {
  const std::string saved = SaveOver(kFullConfig, [](TMainSettings& s) {
    MarkAsOptionsPageFill(s);
    s.Configuration.LastCategory = L"Tools";
    s.Configuration.CloseProcessWait = 7;  // not marked: not written
    s.Configuration.Language = L"en";      // not marked
    s.Forbidden.SetActions(0);             // ForbiddenEdited is false
  });
  EXPECT_EQ(saved,
            "; settings of the program\r\n"
            "\r\n"
            "[Configuration]\r\n"
            "PresetsDirectory=Sets\r\n"
            "DefaultDirectory=Work\r\n"
            "LogLevel=5\r\n"
            "Unknown=kept\r\n"
            "Language=de\r\n"
            "CloseProcessWait=100\r\n"
            "TerminateAfterWait=1\r\n"
            "ShowFreePresets=0\r\n"
            "PreferSystemDialogs=0\r\n"
            "ForbiddenActions=3\r\n"
            "ForbiddenSections=r\r\n"
            "LastCategory=Tools\r\n"
            "TopMost=1\r\n"
            "AutoClose=0\r\n"
            "ShowProgress=1\r\n"
            "GUIRectangle=10,20,800,600,0\r\n"
            "\r\n"
            "[PreActions]\r\n"
            ";note\r\n"
            "pet|x.exe\r\n"
            "\r\n");
}

TEST_F(SaveMainConfigurationTest, EveryMarkedOptionAndTheForbiddenLists) {
  state.ForbiddenEdited = true;
  // Leaves GUIRectangle out of the expected text.
  placement.SavePosition = false;
  const std::string saved = SaveOver(kFullConfig, [](TMainSettings& s) {
    s.ChangedOptions.fill(true);
    TMainConfiguration& c = s.Configuration;
    c.PresetsDirectorySetting = L"";  // deleted when empty
    c.Language = L"Russian";
    c.LanguagesDirectorySetting = L"Lang";
    c.ExternalEditorSetting = L"ed.exe";
    c.FreePresetsDirectorySetting = L"Free";
    c.TopMost = false;
    c.AutoClose = true;
    c.ShowProgress = false;
    c.CloseProcessWait = -1;
    c.TerminateAfterWait = false;
    c.ShowFreePresets = true;
    c.JournalDirectorySetting = L"Undo";
    c.JournalKeep = 7;
    c.KeepLayout = true;
    s.Forbidden.SetActions(0);  // deleted when 0
    // Read with a comma but written back with a space, as "f r".
    s.Forbidden.SetSections(L"f,r");
  });
  EXPECT_EQ(saved,
            "; settings of the program\r\n"
            "\r\n"
            "[Configuration]\r\n"
            "DefaultDirectory=Work\r\n"
            "LogLevel=5\r\n"
            "Unknown=kept\r\n"
            "LanguagesDirectory=Lang\r\n"
            "Language=Russian\r\n"
            "CloseProcessWait=-1\r\n"
            "TerminateAfterWait=0\r\n"
            "ShowFreePresets=1\r\n"
            "PreferSystemDialogs=0\r\n"
            "ForbiddenSections=f r\r\n"
            "ExternalEditor=ed.exe\r\n"
            "FreePresetsDirectory=Free\r\n"
            "TopMost=0\r\n"
            "AutoClose=1\r\n"
            "ShowProgress=0\r\n"
            "JournalDirectory=Undo\r\n"
            "JournalKeep=7\r\n"
            "KeepLayout=1\r\n"
            "\r\n"
            "[PreActions]\r\n"
            ";note\r\n"
            "pet|x.exe\r\n"
            "\r\n");
}

TEST_F(SaveMainConfigurationTest, OverriddenForbiddenListsKeepTheirLines) {
  state.ForbiddenEdited = true;
  // ForbiddenEdited alone would let the new lists be written. The override flags hold them back,
  // so 9 and "ir" stay in memory and the file keeps 3 and r.
  state.ForbiddenActionsOverridden = true;
  state.ForbiddenSectionsOverridden = true;
  const std::string saved = SaveOver(L"[Configuration]\r\nForbiddenActions=3\r\nForbiddenSections=r\r\n",
                                     [](TMainSettings& s) {
                                       s.Forbidden.SetActions(9);
                                       s.Forbidden.SetSections(L"ir");
                                     });
  EXPECT_EQ(saved,
            "[Configuration]\r\nForbiddenActions=3\r\nForbiddenSections=r\r\nGUIRectangle=10,20,800,600,0\r\n\r\n");
}

TEST_F(SaveMainConfigurationTest, MissingFileIsCreatedWithTheSection) {
  auto settings = LoadMainSettings(program.host);
  settings->Configuration.LastCategory = L"Tools";
  placement.SavePosition = false;
  SaveMainConfiguration(program.host, *settings, state, placement);
  // Only a new file takes the line break of the host; the tests above expect CRLF on either host
  // because their files already use it.
  const std::string eol = kNewFileLineBreak == LineBreak::kLf ? "\n" : "\r\n";
  EXPECT_EQ(program.dir.ReadBytes(L"Config.ini"), "[Configuration]" + eol + "LastCategory=Tools" + eol + eol);
  auto reread = LoadMainSettings(program.host);
  EXPECT_EQ(reread->Configuration.LastCategory, L"Tools");
}

TEST_F(SaveMainConfigurationTest, UnreadableConfigIsNeverOverwritten) {
  const std::wstring path = program.Path(L"Config.ini");
  // Declared outside the block because the same object, with its unreadable flag, is saved again
  // after the lock has gone.
  std::shared_ptr<TMainSettings> settings;
  {
    test::UnreadableFile locked(path);
    settings = LoadMainSettings(program.host);
    EXPECT_TRUE(settings->ConfigurationUnreadable);
    EXPECT_EQ(settings->Configuration.CloseProcessWait, 3000);
    EXPECT_TRUE(settings->Configuration.TopMost);
    // Gives the save something to write: without the flag, TopMost=1 from the defaults would go
    // into the file.
    MarkAsOptionsPageFill(*settings);
    SaveMainConfiguration(program.host, *settings, state, placement);
    EXPECT_TRUE(locked.Untouched());
  }
  // Readable again later: the defaults held in memory still must not replace
  // the settings that were never read.
  DeleteFileAt(path);
  program.Write(L"Config.ini", L"[Configuration]\r\nTopMost=0\r\n");
  // The refusal rests on the flag set at load time and not on whether the file can be read now.
  // Otherwise the marked default would turn TopMost=0 into TopMost=1.
  SaveMainConfiguration(program.host, *settings, state, placement);
  EXPECT_EQ(program.dir.ReadBytes(L"Config.ini"), "[Configuration]\r\nTopMost=0\r\n");
}

}  // namespace
}  // namespace zv
