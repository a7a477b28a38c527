// Whether a preset is in effect already: its dry run changes nothing and
// nothing in it fails. The check leaves the system, the application's log
// and its message boxes alone.

#include "runner/AppliedState.h"

#include <gtest/gtest.h>

#include "platform/Console.h"
#include "platform/DialogService.h"
#include "interpreter/ApplicationDriver.h"
#include "runner/StartUp.h"
#include "support/AppFixture.h"

namespace zv {
namespace {

class RecordingDialogs : public DialogService {
 public:
  void ShowMessageBox(const std::wstring&, const std::wstring& caption, uint32_t) override {
    shown.push_back(caption);
  }
  std::vector<std::wstring> shown;
};

class AppliedStateTest : public test::AppFixture {
 protected:
  AppliedStateTest() {
    app_.Services.dialogs = &dialogs_;
    dir_.WriteText(L"Config.ini", L"[Configuration]\r\nPresetsDirectory=Presets\r\nFreePresetsDirectory=Free\r\n"
                                  L"ShowFreePresets=1\r\n");
    // As the INI document writes it: a blank line ends each section.
    dir_.WriteText(L"target.ini", L"[General]\r\nKey=1\r\n\r\n");
    TCatalogueLists lists;
    StartUp(app_, {}, lists);
  }

  // A preset of the category "Cat" that runs `sections`.
  TPresetLocation Preset(const std::wstring& file, const std::wstring& sections) {
    dir_.WriteText(L"Presets\\Cat\\" + file, sections);
    return {dir_.Path(L"Presets\\Cat\\"), dir_.Path(L"Presets\\Cat\\" + file)};
  }

  std::wstring SetKey(const std::wstring& value) {
    return L"[im|" + dir_.Path(L"target.ini") + L"|General]\r\nKey=" + value + L"\r\n";
  }

  RecordingDialogs dialogs_;
};

TEST_F(AppliedStateTest, InEffectWhenTheDryRunChangesNothingAndNothingFails) {
  struct Case {
    const wchar_t* name;
    std::wstring sections;
    bool inEffect;
  };
  const Case cases[] = {
      {L"the value it sets is there", SetKey(L"1"), true},
      {L"another value", SetKey(L"2"), false},
      {L"a key it adds", L"[im|" + dir_.Path(L"target.ini") + L"|General]\r\nNew=1\r\n", false},
      {L"a file it would create", L"[im|" + dir_.Path(L"new.ini") + L"|General]\r\nKey=1\r\n", false},
      {L"only a message box", L"[dmI|Done.|Zarvo]\r\n", true},
      {L"no command at all", L"[Configuration]\r\nName=Empty\r\n", true},
      {L"a command that does not exist", SetKey(L"1") + L"[q]\r\n", false},
  };
  AppliedStateChecker checker(app_);
  for (const Case& c : cases) {
    const TPresetCheck check = checker.Check(Preset(L"p.zv", c.sections));
    EXPECT_EQ(check.InEffect(), c.inEffect) << c.name;
  }
  EXPECT_EQ(dir_.ReadBytes(L"target.ini"), "[General]\r\nKey=1\r\n\r\n");
  EXPECT_FALSE(SystemFileSystem().FileExists(dir_.Path(L"new.ini")));
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_TRUE(log_.lines.empty());
}

// A check made while a dry run is under way has services of its own: it
// reads the disk, not what the dry run pretended to write, and what it
// would change is not among the dry run's changes.
TEST_F(AppliedStateTest, ACheckDuringADryRunSharesNoServiceWithIt) {
  const TPresetLocation preset = Preset(L"p.zv", SetKey(L"2"));
  TRunOptions options;
  options.Track(app_, true);
  ApplyPresetFile(app_, options.Services(app_), preset.file);
  ASSERT_EQ(dir_.ReadBytes(L"target.ini"), "[General]\r\nKey=1\r\n\r\n");

  AppliedStateChecker checker(app_);
  EXPECT_FALSE(checker.Check(preset).InEffect()) << "the disk still holds Key=1";
  const RunChanges changes = CollectChanges(options);
  EXPECT_EQ(changes.files.size(), 1u) << "the dry run's own change alone";
}

// A file in another program's layout holding the value already: with the
// layout kept, nothing would be written, so the preset is in effect; the
// normalising save would rewrite the file.
TEST_F(AppliedStateTest, AValueThereInTheFilesOwnLayoutIsInEffectWithTheLayoutKept) {
  dir_.WriteText(L"other.ini", L"[General]\n\tKey = 1\n; note\n");
  AppliedStateChecker checker(app_);
  for (const bool keep : {true, false}) {
    const std::wstring sections = L"[Configuration]\r\nKeepLayout=" + std::wstring(keep ? L"1" : L"0") +
                                  L"\r\n\r\n[im|" + dir_.Path(L"other.ini") + L"|General]\r\nKey=1\r\n";
    EXPECT_EQ(checker.Check(Preset(L"p.zv", sections)).InEffect(), keep);
  }
}

TEST_F(AppliedStateTest, AnUnreadablePresetIsNotInEffect) {
  AppliedStateChecker checker(app_);
  const TPresetCheck check = checker.Check({dir_.Path(L"Presets\\Cat\\"), dir_.Path(L"Presets\\Cat\\gone.zv")});
  EXPECT_TRUE(check.failed);
  EXPECT_FALSE(check.InEffect());
}

// Apply would not run a forbidden section either, so it keeps its target
// as it is: no reason to call the preset not applied.
TEST_F(AppliedStateTest, ForbiddenSectionsCountAsApplyDoesThem) {
  app_.MainSettings->Forbidden.AddForbiddenSection(L"im");
  AppliedStateChecker checker(app_);
  EXPECT_TRUE(checker.Check(Preset(L"p.zv", SetKey(L"2"))).InEffect());
}

// The action lists Apply runs around the preset are part of it.
TEST_F(AppliedStateTest, TheCategoryActionsCount) {
  dir_.WriteText(L"cache.ini", L"[Cache]\r\nX=1\r\n\r\n");
  dir_.WriteText(L"Presets\\Cat\\Config.ini", L"[PostActions]\r\niD|" + dir_.Path(L"cache.ini") + L"|Cache\r\n");
  AppliedStateChecker checker(app_);
  const TPresetCheck check = checker.Check(Preset(L"p.zv", SetKey(L"1")));
  EXPECT_FALSE(check.InEffect());
  ASSERT_EQ(check.changes.files.size(), 1u);
  EXPECT_EQ(dir_.ReadBytes(L"cache.ini"), "[Cache]\r\nX=1\r\n\r\n");
}

// Waits cost nothing: the check has nothing to wait for.
TEST_F(AppliedStateTest, WaitsAreSkipped) {
  AppliedStateChecker checker(app_);
  EXPECT_TRUE(checker.Check(Preset(L"p.zv", L"[#wait|600000]\r\n" + SetKey(L"1"))).InEffect());
  EXPECT_TRUE(clock_.sleeps.empty());
}

TEST_F(AppliedStateTest, TheLogOfTheCheckIsItsOwn) {
  AppliedStateChecker checker(app_);
  const TPresetCheck check = checker.Check(Preset(L"p.zv", L"[dmI|Done.|Zarvo]\r\n"));
  ASSERT_FALSE(check.log.empty());
  EXPECT_EQ(check.log.front(), L" > Applying preset \"p.zv\".");
  bool told = false;
  for (const std::wstring& line : check.log) told = told || line.find(L"message box \"Zarvo\" not shown") != std::wstring::npos;
  EXPECT_TRUE(told);
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(AppliedStateTest, StatusListsTheFreePresetsThenEachCategory) {
  dir_.WriteText(L"Free\\f.zv", SetKey(L"2"));
  Preset(L"a.zv", SetKey(L"1"));
  Preset(L"b.zv", SetKey(L"3"));
  dir_.WriteText(L"Presets\\Other\\c.zv", L"");
  TCatalogueLists lists;
  StartUp(app_, {}, lists);
  const std::wstring s(1, kSep);
  const std::wstring eol = kLineEnd;
  EXPECT_EQ(FormatPresetStatus(app_, lists),
            L"not applied " + dir_.Path(L"Free\\f.zv") + eol +   //
                L"applied     Cat" + s + L"a.zv" + eol +          //
                L"not applied Cat" + s + L"b.zv" + eol +          //
                L"applied     Other" + s + L"c.zv" + eol);
}

}  // namespace
}  // namespace zv
