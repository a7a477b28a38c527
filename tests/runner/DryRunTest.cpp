// Presets applied with /dry: nothing on disk or in the registry changes,
// and the report names exactly what a real run would have changed.

#include <gtest/gtest.h>

#include <map>

#include "runner/ChangeTracking.h"
#include "runner/StartUp.h"
#include "platform/FileSystem.h"
#include "support/AppFixture.h"
#include "support/Fakes.h"
#include "support/TestRegistry.h"

namespace zv {
namespace {

class DryRunTest : public test::AppFixture {
 protected:
  DryRunTest() : registry_(test::RegistryKind::kFile) {
    registry_.MakeKey(L"Existing");
    app_.Services.registry = &registry_.service();
    app_.Services.processes = &processes_;
    app_.Services.shell = &shell_;
    app_.Services.dialogs = &dialogs_;
  }

  // `text` with "$" standing for the test folder, "&" for the test key and
  // "/" for the host's separator.
  std::wstring Expand(std::wstring_view text) const {
    std::wstring out;
    for (const wchar_t c : text) {
      if (c == L'$') out += dir_.path();
      else if (c == L'&') out += registry_.keyPath();
      else if (c == L'/') out += kSep;
      else out.push_back(c);
    }
    return out;
  }

  // Every file and folder below the test folder with its bytes, and the
  // registry file.
  std::map<std::wstring, std::string> Snapshot() {
    std::map<std::wstring, std::string> all;
    AddTree(dir_.path(), all);
    std::string bytes;
    SystemFileSystem().ReadWholeFile(registry_.filePath(), bytes);
    all[L"(registry)"] = bytes;
    return all;
  }

  void AddTree(const std::wstring& folder, std::map<std::wstring, std::string>& all) {
    for (const FolderEntry& entry : ListFolder(SystemFileSystem(), folder)) {
      const std::wstring path = folder + entry.name;
      if (entry.isFolder) {
        all[path + kSep] = "(folder)";
        AddTree(path + kSep, all);
      } else {
        SystemFileSystem().ReadWholeFile(path, all[path]);
      }
    }
  }

  // Runs p.zv with /dry; the report of what it would change.
  std::wstring DryRun() {
    TRunOptions options;
    TCatalogueLists lists;
    StartUp(app_, {L"/dry", L"/A", L"p.zv"}, lists, options);
    RunChanges changes = CollectChanges(options);
    return FormatChangeReport(changes);
  }

  // What the services below were asked to do, finding processes aside.
  std::vector<std::wstring> Acted() const {
    std::vector<std::wstring> acted = shell_.calls;
    for (const std::wstring& call : processes_.calls)
      if (!call.starts_with(L"find ")) acted.push_back(call);
    for (const test::Box& box : dialogs_.boxes) acted.push_back(L"box " + box.caption);
    return acted;
  }

  test::TestRegistry registry_;
  test::FakeProcessService processes_{clock_};
  test::FakeShellService shell_;
  test::FakeDialogService dialogs_;
};

// A new INI file has the host's line breaks.
#ifdef _WIN32
#define NEW_INI_SIZE L"12"
#else
#define NEW_INI_SIZE L"9"
#endif

struct DryCase {
  const char* name;
  std::map<std::wstring, std::wstring> files;  // relative path -> UTF-8 text
  std::wstring preset;
  std::wstring report;  // "$" the test folder, "@" the test key
};

TEST_F(DryRunTest, NothingChangesAndTheReportNamesEachChange) {
  // A saved INI file ends each section with a blank line.
  const DryCase cases[] = {
      {"INI key",
       {{L"a.ini", L"[General]\r\nTheme=Light\r\nSize=1\r\n\r\n"}},
       L"[im|$a.ini|General]\r\nTheme=Dark\r\n",
       L"Changes:\n--- $a.ini\n+++ $a.ini\n@@ -1,4 +1,4 @@\n [General]\n-Theme=Light\n+Theme=Dark\n Size=1\n \n"},
      {"INI key set to the value it has",
       {{L"a.ini", L"[General]\r\nTheme=Light\r\n\r\n"}},
       L"[im|$a.ini|General]\r\nTheme=Light\r\n",
       L"No changes.\n"},
      {"new INI file",
       {},
       L"[im|$new.ini|S]\r\nk=v\r\n",
       L"Changes:\ncreated file $new.ini (" NEW_INI_SIZE L" bytes)\n--- $new.ini\n+++ $new.ini\n@@ -0,0 +1,3 @@\n+[S]\n+k=v\n+\n"},
      {"file deleted",
       {{L"old.txt", L"12345"}},
       L"[fd]\r\n$old.txt|\r\n",
       L"Changes:\ndeleted file $old.txt (5 bytes)\n"},
      {"folder copied",
       {{L"src/a.txt", L"A"}},
       L"[fC|$|$out]\r\nsrc\\|\r\n",
       L"Changes:\ncreated folder $out\ncreated folder $out/src\ncreated file $out/src/a.txt (1 byte)\n"
       L"--- $out/src/a.txt\n+++ $out/src/a.txt\n@@ -0,0 +1,1 @@\n+A\n"},
      {"INI key of the file a redirection names",
       {{L"game.ini", L"[Configuration]\r\nAlternateUserIni=$user.ini\r\n\r\n[Video]\r\nWidth=800\r\n\r\n"},
        {L"user.ini", L"[Video]\r\nWidth=1024\r\n\r\n"}},
       L"[Im|$game.ini|Video]\r\nHeight=768\r\n",
       L"Changes:\n--- $user.ini\n+++ $user.ini\n@@ -1,3 +1,4 @@\n [Video]\n Width=1024\n+Height=768\n \n"},
      {"copy, then an INI change of the copy",
       {{L"a.ini", L"[S]\r\nk=1\r\n\r\n"}},
       L"[fC|$|$]\r\na.ini|b.ini\r\n[im|$b.ini|S]\r\nk=2\r\n",
       L"Changes:\ncreated file $b.ini (12 bytes)\n--- $b.ini\n+++ $b.ini\n@@ -0,0 +1,3 @@\n+[S]\n+k=2\n+\n"},
      {"an include chain",
       {{L"one.zv", L"[#include|two.zv]\r\n"}, {L"two.zv", L"[im|$a.ini|S]\r\nk=3\r\n"},
        {L"a.ini", L"[S]\r\nk=1\r\n\r\n"}},
       L"[#include|one.zv]\r\n",
       L"Changes:\n--- $a.ini\n+++ $a.ini\n@@ -1,3 +1,3 @@\n [S]\n-k=1\n+k=3\n \n"},
      {"registry values",
       {},
       L"[rm|HKCU\\&\\Editor]\r\n\"Font\"=\"Consolas\"\r\n\"Size\"=dword:0000000c\r\n",
       L"Changes:\n[HKEY_CURRENT_USER\\&\\Editor]\n; new key\n+\"Font\"=\"Consolas\"\n+\"Size\"=dword:0000000c\n"},
      {"processes and the shell",
       {{L"prog", L""}},
       L"[peq|$prog]\r\n[pee|$prog|--x]\r\n[pso|$doc.txt]\r\n",
       L"Changes:\nclose process $prog\nstart $prog --x\nshell open $doc.txt\n"},
  };
  processes_.running[dir_.Path(L"prog")] = {7};
  for (const DryCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [path, text] : c.files) dir_.WriteText(path, Expand(text));
    dir_.WriteText(L"p.zv", Expand(c.preset));
    const auto before = Snapshot();
    EXPECT_EQ(DryRun(), Expand(c.report));
    EXPECT_EQ(Snapshot(), before);
  }
  EXPECT_EQ(Acted(), std::vector<std::wstring>{});
}

TEST_F(DryRunTest, MessageBoxesAreNotShownAndTheLogSaysSo) {
  {
    ChangeTracking tracking(app_, JournaledServices(app_), true);
    tracking.Services().dialogs->ShowMessageBox(L"Go on?", L"Caption", kMbYesNoCancel | kMbDefButton2);
  }
  EXPECT_EQ(Acted(), std::vector<std::wstring>{});
  EXPECT_EQ(log_.lines,
            std::vector<std::wstring>{L" > Dry run: message box \"Caption\" not shown; its default button \"No\" is taken."});
  EXPECT_EQ(app_.Services.dialogs, &dialogs_) << "the application's own service is left as it was";
}

// Every service a preset can change something through has a stand-in of
// the dry run in front of it, so no command of the run reaches the system's
// own; the clock and the journal stay, as a dry run neither changes them
// nor writes an entry through the overlays.
TEST_F(DryRunTest, EveryServiceOfADryRunIsItsOwn) {
  const RunServices below = JournaledServices(app_);
  ChangeTracking tracking(app_, below, true);
  const RunServices& dry = tracking.Services();
  EXPECT_TRUE(dry.dryRun);
  EXPECT_FALSE(below.dryRun);
  const struct {
    const char* name;
    const void* built;
    const void* system;
  } services[] = {
      {"files", dry.files, below.files},          {"registry", dry.registry, below.registry},
      {"processes", dry.processes, below.processes}, {"shell", dry.shell, below.shell},
      {"dialogs", dry.dialogs, below.dialogs},
  };
  for (const auto& service : services) {
    EXPECT_NE(service.built, nullptr) << service.name;
    EXPECT_NE(service.built, service.system) << service.name;
  }
  EXPECT_EQ(dry.clock, below.clock);
}

}  // namespace
}  // namespace zv
