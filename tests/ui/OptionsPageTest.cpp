// The Options, About, licence and help pages as the user meets them: the
// real main window under Wine, driven by messages (Windows only).

#include "ui/OptionsPage.h"

#include <gtest/gtest.h>
#include <richedit.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "about/AboutValues.h"
#include "app/ZarvoVersion.h"
#include "config/ConfigTestSupport.h"
#include "platform/ShellService.h"
#include "support/AppFixture.h"
#include "ui/MainUnit.h"

namespace zv {
namespace {

// Stands in for the shell so that nothing is launched: a call only leaves its verb and file in
// `opened`, in call order. The third argument is dropped, so a test cannot check it here.
class RecordingShell : public ShellService {
 public:
  void ExecuteVerb(const std::wstring& verb, const std::wstring& file, const std::wstring&) override {
    opened.push_back(verb + L" " + file);
  }
  std::vector<std::wstring> opened;
};

// Reads in binary mode so that the encoding and line ends of the language file reach the test
// folder unchanged. A file that cannot be opened gives an empty string, not a failure.
std::string ExampleBytes(const std::wstring& relative) {
  std::ifstream in(std::filesystem::path(test::ExamplesFolder() + relative), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OptionsPageTest : public test::AppFixture {
 protected:
  // Runs before Start, so StartUp finds these files in place. The two language files and the
  // not-set entry make the three list entries the tests count. One preset lies in a folder and one
  // directly under Presets, which gives the tree its two roots.
  OptionsPageTest() {
    app_.Services.shell = &shell_;
    dir_.WriteBytes(L"Languages\\Russian.lng", ExampleBytes(L"Languages\\Russian.lng"));
    dir_.WriteBytes(L"Languages\\Deutsch.lng", ExampleBytes(L"Languages\\Deutsch.lng"));
    dir_.WriteText(L"Presets\\Games\\Fast.zv", L"[Configuration]\r\nName=Fast\r\n");
    dir_.WriteText(L"Presets\\f.zv", L"[Configuration]\r\nName=Free one\r\n");
  }
  // The window goes first, while `shell_` and the application it was given still exist; pumping
  // then clears the messages its destruction left in the queue.
  ~OptionsPageTest() override {
    unit_.reset();
    ui::Window::PumpPendingMessages();
  }

  // The config must be written before StartUp reads it. A failed ASSERT leaves only this method,
  // not the calling test, and may leave `unit_` null. A test may call Start again with another
  // config.
  void Start(const std::wstring& config, std::vector<std::wstring> args = {}) {
    dir_.WriteText(L"Config.ini", config);
    TCatalogueLists lists;
    ASSERT_EQ(StartUp(app_, args, lists), StartUpResult::kShowCatalogue);
    unit_ = std::make_unique<MainUnit>(app_, args, lists);
    // Replaced by a function that does nothing, so a test can go on after CloseWindow and read the
    // saved config.
    unit_->endProcess = [] {};
    ASSERT_TRUE(unit_->BuildMainWindow());
    unit_->Show();
    // The page as the user sees it when changing options.
    unit_->LeftPages().Select(lpOptions);
    ui::Window::PumpPendingMessages();
  }

  OptionsPage& Page() { return unit_->Options(); }

  // Pumps after closing so that posted work is done before the caller reads Config.ini. The
  // MainUnit object itself lives on until `unit_` is reset.
  void CloseWindow() {
    unit_->Window().Close();
    ui::Window::PumpPendingMessages();
  }

  // BM_CLICK makes the button act as if clicked and notify its parent; setting the check state
  // directly would change the box without telling the page.
  void Click(ui::Control& box) {
    SendMessageW(box.hwnd(), BM_CLICK, 0, 0);
    ui::Window::PumpPendingMessages();
  }

  // A combo box sends no CBN_SELCHANGE when code changes its selection, so the message is built by
  // hand: control id in the low word, notification code in the high word. It is sent to the
  // parent, and the page has handled it by the time this returns.
  void ChooseLanguage(const std::wstring& entry) {
    ui::ComboBox& list = Page().LanguageList();
    for (int i = 0; i < list.Count(); ++i) {
      if (list.ItemText(i) != entry) continue;
      list.Select(i);
      SendMessageW(GetParent(list.hwnd()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list.hwnd()), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list.hwnd()));
      // Handling the change can rewrite the entries, as the not-set entry changes its language, so
      // the search must not go on over the list.
      return;
    }
    // Marks the test as failed but does not stop it; the checks after the call still run with the
    // old language.
    ADD_FAILURE() << "no entry " << testing::PrintToString(entry);
  }

  // The leave message is sent by hand because the real pointer was never over the control. It ends
  // the hover, so the same control can be entered again later. Help is read after this returns, so
  // the text has to outlast the leave.
  void MouseOver(ui::Control& control) {
    SendMessageW(control.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    SendMessageW(control.hwnd(), WM_MOUSELEAVE, 0, 0);
  }

  std::wstring HelpShown() { return unit_->About().HelpView().PlainText(); }

  // Declared before `unit_` because members are destroyed in reverse order: the window must not
  // outlive the shell it may call.
  RecordingShell shell_;
  std::unique_ptr<MainUnit> unit_;
};

TEST_F(OptionsPageTest, FreshConfigClosedUntouchedGainsOnlyTheThreeSwitches) {
  Start(L"[Configuration]\r\n");
  // An unset folder leaves its edit empty while the box beside it shows the path in effect. The
  // numbers, in contrast, show their defaults in the edit itself.
  EXPECT_EQ(Page().ValueEdit(Option::kPresetsDirectory).Text(), L"");
  EXPECT_EQ(Page().ResolvedBox(Option::kPresetsDirectory).Text(), dir_.Path(L"Presets\\"));
  EXPECT_EQ(Page().ResolvedBox(Option::kExternalEditor).Text(), L"notepad.exe");
  EXPECT_EQ(Page().ValueEdit(Option::kCloseProcessWait).Text(), L"3000");
  EXPECT_EQ(Page().ResolvedBox(Option::kJournalDirectory).Text(), dir_.Path(L"Journal\\"));
  EXPECT_EQ(Page().ValueEdit(Option::kJournalKeep).Text(), L"50");
  CloseWindow();
  // Compares the whole file, so a default such as 3000 or 50 that slipped in at close would fail
  // the test, as would a change in order or in the closing blank line.
  EXPECT_EQ(dir_.ReadBytes(L"Config.ini"), "[Configuration]\r\nTopMost=1\r\nAutoClose=0\r\nShowProgress=1\r\n\r\n");
}

TEST_F(OptionsPageTest, WaitEditShowsTheStoredNumberWhenLeft) {
  Start(L"[Configuration]\r\n");
  struct Case {
    const wchar_t* typed;
    const wchar_t* shown;
    int32_t stored;
  };
  const Case cases[] = {{L"007", L"7", 7}, {L"", L"0", 0}};
  for (const Case& c : cases) {
    Page().ValueEdit(Option::kCloseProcessWait).Focus();
    Page().ValueEdit(Option::kCloseProcessWait).SetText(c.typed);
    // Moving the focus to another edit is what makes the box rewrite its text from the stored
    // number: "007" is stored as 7 and shown as "7", and an empty box becomes 0.
    Page().ValueEdit(Option::kExternalEditor).Focus();
    ui::Window::PumpPendingMessages();
    EXPECT_EQ(Page().ValueEdit(Option::kCloseProcessWait).Text(), c.shown);
    EXPECT_EQ(app_.MainSettings->Configuration.CloseProcessWait, c.stored);
  }
  // Letters never reach the box.
  SendMessageW(Page().ValueEdit(Option::kCloseProcessWait).hwnd(), WM_CHAR, L'x', 0);
  EXPECT_EQ(Page().ValueEdit(Option::kCloseProcessWait).Text().find(L'x'), std::wstring::npos);
  CloseWindow();
  // The second case left 0 in the setting, and 0 differs from the default 3000, so the key has to
  // appear in the file.
  EXPECT_NE(dir_.ReadBytes(L"Config.ini").find("CloseProcessWait=0\r\n"), std::string::npos);
}

// Box i stands for bit i of the mask: box 3 alone gives 1 << 3 = 8, and all six give 1 + 2 + 4 + 8
// + 16 + 32 = 63.
TEST_F(OptionsPageTest, ForbiddenMaskFromTheBoxesIsWrittenAtClose) {
  struct Case {
    std::vector<int> boxes;
    const char* line;
  };
  const Case cases[] = {
      {{0}, "ForbiddenActions=1\r\n"},  {{1}, "ForbiddenActions=2\r\n"},  {{2}, "ForbiddenActions=4\r\n"},
      {{3}, "ForbiddenActions=8\r\n"},  {{4}, "ForbiddenActions=16\r\n"}, {{5}, "ForbiddenActions=32\r\n"},
      {{0, 1, 2, 3, 4, 5}, "ForbiddenActions=63\r\n"},
  };
  for (const Case& c : cases) {
    // Each case rewrites the config and builds a new window, so boxes ticked by the case before
    // cannot add to this mask.
    Start(L"[Configuration]\r\n");
    for (int box : c.boxes) Click(Page().ForbiddenBox(box));
    CloseWindow();
    EXPECT_NE(dir_.ReadBytes(L"Config.ini").find(c.line), std::string::npos) << c.line;
    // Start constructs the new unit before its assignment frees the old one; without this reset
    // two units would exist over the same application for a while.
    unit_.reset();
  }
}

TEST_F(OptionsPageTest, ForbiddenBoxesShowTheMaskInTheirColumns) {
  Start(L"[Configuration]\r\nForbiddenActions=8\r\nForbiddenSections=rd f\r\n");
  // 8 is 1 << 3, so box 3 must be the only one ticked.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Page().ForbiddenBox(i).IsChecked(), i == 3) << i;
  EXPECT_EQ(Page().ForbiddenBox(3).Text(), L"in preset");
  EXPECT_EQ(Page().ForbiddenBox(5).Text(), L"in main config");
  EXPECT_EQ(Page().ValueEdit(Option::kForbiddenSections).Text(), L"rd f");
  // Filling the boxes from the config must not raise this flag as a user's click might.
  EXPECT_FALSE(app_.State.ForbiddenEdited);
}

// With the override on the command line the stored mask must survive: the file keeps 3 and does
// not take the 5. The sections edit stays usable, and its change is saved next to the untouched
// mask.
TEST_F(OptionsPageTest, CommandLineOverrideDisablesTheBoxesAndKeepsTheLine) {
  Start(L"[Configuration]\r\nForbiddenActions=3\r\n", {L"/!5"});
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(Page().ForbiddenBox(i).IsEnabled()) << i;
  EXPECT_TRUE(Page().ValueEdit(Option::kForbiddenSections).IsEnabled());
  Page().ValueEdit(Option::kForbiddenSections).SetText(L"pe");
  CloseWindow();
  const std::string saved = dir_.ReadBytes(L"Config.ini");
  EXPECT_NE(saved.find("ForbiddenActions=3\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("ForbiddenSections=pe\r\n"), std::string::npos) << saved;
}

TEST_F(OptionsPageTest, LanguageListSortedAfterTheNotSetEntry) {
  // The lower-case name still selects Russian.lng, so the stored language is matched without
  // regard to letter case.
  Start(L"[Configuration]\r\nLanguage=russian\r\n");
  ui::ComboBox& list = Page().LanguageList();
  // Stops here on a wrong count, before the entries are read by index.
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.ItemText(1), L"Deutsch");
  EXPECT_EQ(list.ItemText(2), L"Russian");
  EXPECT_EQ(list.SelectedIndex(), 2);
  // The bracketed part stays English while the words before it follow the language in use, here
  // Russian. 1049 below is the Windows locale id of Russian.
  EXPECT_EQ(list.ItemText(0), L"(не задан) [English]");
  EXPECT_EQ(Page().LanguageLcid().Text(), L"1049");
}

TEST_F(OptionsPageTest, NotSetEntryDeletesLanguageAtClose) {
  Start(L"[Configuration]\r\nLanguage=Russian\r\n");
  // The entry is looked up by its Russian caption because Russian is still in use; once chosen,
  // the same entry reads in English.
  ChooseLanguage(L"(не задан) [English]");
  EXPECT_EQ(app_.MainSettings->Configuration.Language, L"");
  EXPECT_EQ(Page().LanguageList().ItemText(0), L"(not set) [English]");
  CloseWindow();
  // Searches for the bare word, so neither an empty "Language=" line nor the old value may remain.
  EXPECT_EQ(dir_.ReadBytes(L"Config.ini").find("Language"), std::string::npos);
}

TEST_F(OptionsPageTest, LanguageSwitchChangesEveryCaptionAboutAndLicenceAtOnce) {
  Start(L"[Configuration]\r\n");
  AboutPage& about = unit_->About();
  // Copied before the switch, since the view's text is replaced in place and the test only asks
  // that it differ afterwards.
  const std::wstring englishLicence = about.LicenceView().PlainText();
  EXPECT_NE(about.AboutView().PlainText().find(L"Special thanks to"), std::wstring::npos);
  EXPECT_EQ(Page().Group(0).Text(), L"Localization");

  // No messages are pumped after this call, so the captions and texts checked below must have
  // changed while the selection message was being handled.
  ChooseLanguage(L"Russian");
  EXPECT_EQ(app_.MainSettings->Configuration.Language, L"Russian");
  EXPECT_NE(about.AboutView().PlainText().find(L"от разработчиков"), std::wstring::npos);
  EXPECT_EQ(about.AboutView().PlainText().find(L"Special thanks to"), std::wstring::npos);
  EXPECT_NE(about.LicenceView().PlainText(), englishLicence);
  EXPECT_EQ(Page().Group(0).Text(), L"Локализация");
  EXPECT_EQ(unit_->LeftPages().PageCaption(lpAbout), L"О программе");
  EXPECT_EQ(Page().LanguageName().Text(), app_.Language.Name);
  EXPECT_EQ(Page().LanguageLcid().Text(), L"1049");
  EXPECT_EQ(Page().RowLabel(Option::kPresetsDirectory).Text(), app_.Language.Text(ltCategoriesFolder));
}

// A read-only box lets Ctrl+C through; any other typed key is dropped and
// collapses the selection.
TEST_F(OptionsPageTest, ReadOnlyBoxesOnlyCopy) {
  Start(L"[Configuration]\r\n");
  ui::Edit& box = Page().ResolvedBox(Option::kPresetsDirectory);
  const std::wstring text = box.Text();
  struct Case {
    WPARAM typed;
    bool selectionKept;
  };
  // These are character codes, not key presses: Ctrl+A arrives as 1, Backspace as 8 and Ctrl+C as
  // 3.
  const Case cases[] = {{L'a', false}, {VK_BACK, false}, {1 /* Ctrl+A */, false}, {3 /* Ctrl+C */, true}};
  for (const Case& c : cases) {
    // Set anew for each case, because a dropped key collapses it. From 2 to 5, a dropped key
    // leaves 5 to 5, while Ctrl+C leaves 2 to 5.
    SendMessageW(box.hwnd(), EM_SETSEL, 2, 5);
    SendMessageW(box.hwnd(), WM_CHAR, c.typed, 1);
    DWORD start = 0, end = 0;
    SendMessageW(box.hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(box.Text(), text) << c.typed;
    EXPECT_EQ(start, c.selectionKept ? 2u : 5u) << c.typed;
    EXPECT_EQ(end, 5u) << c.typed;
  }
}

TEST_F(OptionsPageTest, HelpFollowsTheMouse) {
  Start(L"[Configuration]\r\n");
  struct Case {
    ui::Control* control;
    const wchar_t* key;  // nullptr: the help page is emptied
  };
  // The order matters. A control with help comes before each one without, so an empty page proves
  // that the second control cleared it and not that it was empty all along.
  const Case cases[] = {
      {&Page().RowLabel(Option::kPresetsDirectory), L"PresetsDirectory="},
      {&Page().ResolvedBox(Option::kPresetsDirectory), nullptr},
      {&Page().ValueEdit(Option::kCloseProcessWait), L"CloseProcessWait="},
      {&Page().BrowseButton(Option::kExternalEditor), L"ExternalEditor="},
      {&Page().ForbiddenBox(4), L"ForbiddenActions="},
      {&Page().LanguageName(), nullptr},
      {&Page().UnitLabel(Option::kCloseProcessWait), L"CloseProcessWait="},
      {&Page().SwitchBox(Option::kGUIRectangle), L"GUIRectangle="},
      {&Page().SwitchBox(Option::kTopMost), L"TopMost="},
      // The controls of the main window carry no help of their own.
      {&unit_->Tree(), nullptr},
      {&Page().ValueEdit(Option::kCloseProcessWait), L"CloseProcessWait="},
      {&unit_->ApplyButton(), nullptr},
      {&Page().ValueEdit(Option::kCloseProcessWait), L"CloseProcessWait="},
      {&unit_->RereadButton(), nullptr},
      {&Page().ValueEdit(Option::kCloseProcessWait), L"CloseProcessWait="},
      {&unit_->LeftPages(), nullptr},
      {&Page().ValueEdit(Option::kCloseProcessWait), L"CloseProcessWait="},
      {&unit_->RightPages(), nullptr},
  };
  for (const Case& c : cases) {
    MouseOver(*c.control);
    if (c.key) {
      EXPECT_NE(HelpShown().find(c.key), std::wstring::npos) << HelpShown();
    } else {
      EXPECT_EQ(HelpShown(), L"");
    }
  }
}

// The groups built from the option table are as high as they always were.
TEST_F(OptionsPageTest, GroupsKeepTheirHeights) {
  Start(L"[Configuration]\r\n");
  const int heights[] = {149, 299, 99, 84, 80, 44, 44, 140};
  // Must stop the test on a mismatch, because the loop indexes `heights` by group number and would
  // read past its end if there were more groups. The table holds unscaled heights, which
  // ScaleForDpi adapts to the screen.
  ASSERT_EQ(Page().GroupCount(), static_cast<int>(std::size(heights)));
  for (int i = 0; i < Page().GroupCount(); ++i)
    EXPECT_EQ(Page().Group(i).DockSize(), ui::ScaleForDpi(heights[i])) << i;
  EXPECT_EQ(Page().UnitLabel(Option::kCloseProcessWait).Text(), L"ms.");
}

TEST_F(OptionsPageTest, ShowFreePresetsIsSavedAndRereadOnTheOptionsPage) {
  Start(L"[Configuration]\r\n");
  unit_->LeftPages().Select(lpOptions);
  ASSERT_NE(unit_->Tree().FirstRoot(), nullptr);
  // Walks the top level only, so Fast.zv inside Games is not counted.
  const auto roots = [this] {
    int n = 0;
    for (HTREEITEM node = unit_->Tree().FirstRoot(); node; node = unit_->Tree().NextSibling(node)) ++n;
    return n;
  };
  EXPECT_EQ(roots(), 2);
  Click(Page().SwitchBox(Option::kShowFreePresets));
  // Read without closing the window: this switch is saved at the click, and the tree is reread at
  // once, losing the root that f.zv gave it.
  EXPECT_NE(dir_.ReadBytes(L"Config.ini").find("ShowFreePresets=0\r\n"), std::string::npos);
  EXPECT_EQ(roots(), 1);
  // Rereading the catalogue must not move the user away from the page that was clicked.
  EXPECT_EQ(unit_->LeftPages().Selected(), lpOptions);
  EXPECT_EQ(unit_->RightPages().Selected(), rpHelp);
  EXPECT_FALSE(Page().SwitchBox(Option::kShowFreePresets).IsChecked());
}

TEST_F(OptionsPageTest, BrowsingForFoldersAndTheEditor) {
  Start(L"[Configuration]\r\n");
  std::vector<std::wstring> starts;
  std::wstring chosen = dir_.Path(L"Elsewhere");
  // Takes the place of the folder dialog and notes the folder it was asked to open at.
  Page().browseFolder = [&](HWND, const std::wstring& start) -> std::optional<std::wstring> {
    starts.push_back(start);
    return chosen;
  };
  Click(Page().BrowseButton(Option::kPresetsDirectory));
  EXPECT_EQ(Page().ValueEdit(Option::kPresetsDirectory).Text(), chosen);
  // The edit keeps the path as chosen, while the setting and the resolved box get the closing
  // separator.
  EXPECT_EQ(app_.MainSettings->Configuration.PresetsDirectory, chosen + kSep);
  EXPECT_EQ(Page().ResolvedBox(Option::kPresetsDirectory).Text(), chosen + kSep);
  Click(Page().BrowseButton(Option::kPresetsDirectory));
  // With no folder set the dialog opens at the test folder, not at the resolved Presets folder;
  // the second time it opens at the folder chosen before.
  EXPECT_EQ(starts, (std::vector<std::wstring>{dir_.path(), chosen + kSep}));

  // An empty optional is a cancelled dialog, and the editor setting must stay as it was.
  Page().pickEditor = [](HWND) -> std::optional<std::wstring> { return std::nullopt; };
  Click(Page().BrowseButton(Option::kExternalEditor));
  EXPECT_EQ(app_.MainSettings->Configuration.ExternalEditor, L"notepad.exe");
  Page().pickEditor = [](HWND) -> std::optional<std::wstring> { return L"C:\\Tools\\ed.exe"; };
  Click(Page().BrowseButton(Option::kExternalEditor));
  EXPECT_EQ(app_.MainSettings->Configuration.ExternalEditor, L"C:\\Tools\\ed.exe");
  CloseWindow();
  const std::string saved = dir_.ReadBytes(L"Config.ini");
  EXPECT_NE(saved.find("ExternalEditor=C:\\Tools\\ed.exe\r\n"), std::string::npos) << saved;
}

TEST_F(OptionsPageTest, JournalSettingsAreWrittenWhenChanged) {
  Start(L"[Configuration]\r\nJournalKeep=20\r\n");
  EXPECT_EQ(Page().ValueEdit(Option::kJournalKeep).Text(), L"20");
  Page().ValueEdit(Option::kJournalKeep).SetText(L"0");
  Page().ValueEdit(Option::kJournalDirectory).SetText(L"Undo");
  // The setting follows the text without the edit being left, and holds the full path with a
  // separator. The file checked below gets the relative "Undo" as typed.
  EXPECT_EQ(app_.MainSettings->Configuration.JournalDirectory, dir_.Path(L"Undo\\"));
  CloseWindow();
  const std::string saved = dir_.ReadBytes(L"Config.ini");
  EXPECT_NE(saved.find("JournalKeep=0\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("JournalDirectory=Undo\r\n"), std::string::npos) << saved;
}

TEST_F(OptionsPageTest, AboutShowsTheResourceVersionAndOpensTheWebAddress) {
  Start(L"[Configuration]\r\n");
  AboutPage& about = unit_->About();
  // The space after the version keeps a longer number that merely begins with it from matching.
  EXPECT_NE(about.AboutView().PlainText().find(std::wstring(ZARVO_VERSION_WIDE) + L" "), std::wstring::npos);
  EXPECT_EQ(unit_->Window().Text(), std::wstring(L"Zarvo ") + ZARVO_VERSION_WIDE);

  const std::wstring address = ConfiguredAboutValues().WebAddress;
  const std::wstring shown = about.AboutView().PlainText();
  const size_t at = shown.find(address);
  ASSERT_NE(at, std::wstring::npos);
  // Built by hand as the rich edit control would send it when the mouse button is released over a
  // link. The range marks the address by character position: found at 40 with 20 characters, it
  // would run from 40 to 60.
  ENLINK link{};
  link.nmhdr = {about.AboutView().hwnd(), 0, EN_LINK};
  link.msg = WM_LBUTTONUP;
  link.chrg = {static_cast<LONG>(at), static_cast<LONG>(at + address.size())};
  // Notifications go to the control's parent, so the message is sent there and not to the view.
  SendMessageW(GetParent(about.AboutView().hwnd()), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&link));
  // Compares the whole list, so opening the address twice would fail too.
  EXPECT_EQ(shell_.opened, std::vector<std::wstring>{L"open " + address});
}

}  // namespace
}  // namespace zv
