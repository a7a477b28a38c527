// Recording a preset from the window as the user meets it: the real main
// window and dialog under Wine, driven by messages (Windows only).

#include "ui/RecordDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/ConfigTestSupport.h"
#include "platform/FileSystem.h"
#include "support/AppFixture.h"
#include "support/UnreadableFile.h"
#include "ui/MainUnit.h"
#include "ui/MainWindowStart.h"
#include "ui/Screenshot.h"
#include "ui/TreeNodes.h"

namespace zv {
namespace {

using Names = std::vector<std::wstring>;

// OpenOn sends this as the WM_COMMAND id, so it must equal the id the main window gives the record
// command; with another number no recorder would be there to return.
constexpr UINT kRecordId = 109;
// Key=0 differs from the Key=1 in Fast.zv, and the comment line and Mode=slow are parts the
// recorded change leaves alone, so a byte comparison after the undo shows that they survived too.
constexpr char kTargetBefore[] = "; the program's own\r\n[General]\r\nKey=0\r\nMode=slow\r\n";

// The size a control's text takes in its font, wrapped at the control's
// width for a label.
SIZE TextSize(const ui::Control& control, bool wraps) {
  RECT client{};
  GetClientRect(control.hwnd(), &client);
  // With DT_CALCRECT nothing is drawn. For a label the width given here is the wrapping limit and
  // the bottom grows line by line; for a single line the right edge moves to the end of the text.
  RECT r{0, 0, client.right, 0};
  HDC dc = GetDC(control.hwnd());
  // A device context from GetDC starts with the system font, so without this the measurement would
  // be of another font than the control shows.
  HGDIOBJ old = SelectObject(dc, control.Font());
  const std::wstring text = control.Text();
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_NOPREFIX | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  ReleaseDC(control.hwnd(), dc);
  return {r.right - r.left, r.bottom - r.top};
}

// Nothing of the text is cut: a button's fits on its face, a label's in
// its lines.
void ExpectWholeText(const ui::Control& control, bool wraps) {
  RECT client{};
  GetClientRect(control.hwnd(), &client);
  const SIZE text = TextSize(control, wraps);
  // A button's text needs room for the border beside it, hence the margin scaled to the DPI. A
  // label needs none, as it is already wrapped at its client width; its width check still catches
  // a single word too long for the line, because DrawTextW widens the rectangle for one.
  const int face = wraps ? 0 : ui::ScaleForDpi(8);
  EXPECT_LE(text.cx + face, client.right) << control.Text();
  EXPECT_LE(text.cy, client.bottom) << control.Text();
}

// The constructor lays out the files but leaves opening the window to Start, so a test can still
// replace Config.ini or add a language file first, as TranslatedCaptionsFit does. Tests then call
// OpenOn for a node and work the returned dialog through its controls.
class RecordDialogTest : public test::AppFixture {
 protected:
  RecordDialogTest() {
    dir_.WriteText(L"Config.ini",
                   L"[Configuration]\r\nPresetsDirectory=Presets\r\nFreePresetsDirectory=Free\r\n"
                   L"ShowFreePresets=1\r\nShowProgress=0\r\nTopMost=0\r\nLastCategory=Games\r\n");
    dir_.WriteText(L"Presets\\Games\\Config.ini", L"[Configuration]\r\nName=Games\r\nLastPreset=Fast.zv\r\n");
    // The preset names one INI file and one registry key. These are the two suggestions the dialog
    // offers for Games, in this order.
    dir_.WriteText(L"Presets\\Games\\Fast.zv",
                   L"[Configuration]\r\nName=Fast\r\n[im|" + dir_.Path(L"target.ini") +
                       L"|General]\r\nKey=1\r\n"
                       L"[rm|HKCU\\Software\\Zarvo Test Vendor]\r\n\"A\"=dword:00000001\r\n");
    // This preset has nothing but its name, so recording from the free presets node starts without
    // suggestions.
    dir_.WriteText(L"Free\\f.zv", L"[Configuration]\r\nName=Free one\r\n");
    dir_.WriteBytes(L"target.ini", kTargetBefore);
    dir_.MakeFolder(L"temp");
  }

  // The window is destroyed here instead of with the members, so that the pump runs after it and
  // clears the messages its end has left in the queue. The base class with app_ and dir_ still
  // exists at this point.
  ~RecordDialogTest() override {
    unit_.reset();
    ui::Window::PumpPendingMessages();
  }

  // Swaps two hooks of the unit: endProcess does nothing, and the recorder's snapshots go to the
  // test's own temp folder, where Entries can compare the exact contents.
  void Start() {
    unit_ = test::StartMainWindow(app_, {}, [this](MainUnit& unit) {
      unit.endProcess = [] {};
      unit.recordTempFolder = dir_.Path(L"temp\\");
    });
  }

  ui::TreeView& Tree() { return unit_->Tree(); }

  HTREEITEM Node(std::initializer_list<std::wstring> texts) { return test::FindNode(Tree(), texts); }

  // The menu command on a node, as the context menu runs it.
  RecordDialog& OpenOn(std::initializer_list<std::wstring> node) {
    // The command works on the selected node, so the selection comes first. SendMessageW returns
    // after the window has handled the command, which is why the recorder can be fetched straight
    // away.
    Tree().Select(Node(node));
    SendMessageW(unit_->Window().hwnd(), WM_COMMAND, MAKEWPARAM(kRecordId, 0), 0);
    RecordDialog* dialog = unit_->Recorder();
    EXPECT_NE(dialog, nullptr);
    // Messages are gathered in messages_, so a test can compare their texts and also assert that
    // there were none.
    dialog->showMessage = [this](const std::wstring& text) { messages_.push_back(text); };
    return *dialog;
  }

  Names Entries(const std::wstring& relative) {
    Names names;
    for (const FolderEntry& entry : ListFolder(SystemFileSystem(), dir_.Path(relative))) names.push_back(entry.name);
    return names;
  }

  // Start on the target file, typed in the box.
  void StartWatchingTarget(RecordDialog& dialog) {
    dialog.WatchBox().SetText(dir_.Path(L"target.ini"));
    dialog.StartButton().Click();
    ASSERT_EQ(messages_, Names());
    ASSERT_EQ(dialog.Recording().CurrentStep(), TRecording::Step::kWatching);
  }

  std::unique_ptr<MainUnit> unit_;
  Names messages_;
};

// Start, the program changes its file, Finish: the new preset is selected
// in the tree, is in effect already, and its undo preset puts the file back
// byte for byte. Nothing stays in the temporary folder.
TEST_F(RecordDialogTest, RecordingEndToEnd) {
  Start();
  RecordDialog& dialog = OpenOn({L"Games"});
  EXPECT_TRUE(dialog.IsVisible());
  EXPECT_FALSE(IsWindowEnabled(unit_->Window().hwnd()));
  EXPECT_EQ(dialog.Window().Text(), L"Record a preset - Games");
  ASSERT_EQ(dialog.Suggestions().Count(), 2);
  EXPECT_EQ(dialog.Suggestions().ItemText(0), dir_.Path(L"target.ini"));
  EXPECT_EQ(dialog.Suggestions().ItemText(1), L"HKCU\\Software\\Zarvo Test Vendor");
  // Choosing a suggestion moves it: its path becomes a line of the watch box, closed by a line
  // break, and the list shrinks from two items to one.
  dialog.Suggestions().Choose(0);
  EXPECT_EQ(dialog.WatchBox().Text(), dir_.Path(L"target.ini") + L"\r\n");
  EXPECT_EQ(dialog.Suggestions().Count(), 1);
  dialog.pickFolder = [this] { return std::optional<std::wstring>(dir_.Path(L"Data\\")); };
  dialog.AddFolderButton().Click();
  EXPECT_EQ(dialog.WatchBox().Text(), dir_.Path(L"target.ini") + L"\r\n" + dir_.Path(L"Data\\") + L"\r\n");
  test::SaveScreenshot(L"record-dialog");

  dialog.StartButton().Click();
  ASSERT_EQ(messages_, Names());
  EXPECT_EQ(Entries(L"temp"), Names({L"zarvo-record-1"}));
  EXPECT_FALSE(IsWindowVisible(dialog.StartButton().hwnd()));
  EXPECT_TRUE(IsWindowVisible(dialog.FinishButton().hwnd()));
  // Config.ini has TopMost=0, so the style comes from the watching step and not from the setting.
  EXPECT_NE(GetWindowLongPtrW(dialog.Window().hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_TRUE(dialog.NameBox().Text().starts_with(L"Recorded 20")) << dialog.NameBox().Text();
  test::SaveScreenshot(L"record-watching");

  // One value changes (Key from 0 to 5) and one key is new, so the undo preset has to restore a
  // value as well as remove a key.
  dir_.WriteBytes(L"target.ini", "; the program's own\r\n[General]\r\nKey=5\r\nMode=slow\r\nNew=1\r\n");
  dialog.NameBox().SetText(L"Faster");
  dialog.FinishButton().Click();
  ASSERT_EQ(messages_, Names());
  EXPECT_FALSE(dialog.IsVisible());
  EXPECT_TRUE(IsWindowEnabled(unit_->Window().hwnd()));
  EXPECT_EQ(Entries(L"temp"), Names());
  EXPECT_EQ(Entries(L"Presets\\Games"), Names({L"Config.ini", L"Fast.zv", L"Faster.undo.zv", L"Faster.zv"}));

  HTREEITEM recorded = Node({L"Games", L"Faster"});
  ASSERT_NE(recorded, nullptr);
  EXPECT_EQ(Tree().Selected(), recorded);
  EXPECT_NE(unit_->Description().Text().find(L"  INI file target.ini"), std::wstring::npos)
      << unit_->Description().Text();
  // The marks come from a check on a thread of its own, so they can be read only after waiting for
  // it. Faster.zv sets Key=5 and New=1, which the file already holds.
  unit_->WaitForAppliedMarks();
  EXPECT_TRUE(Tree().IsMarked(recorded)) << "applying it now changes nothing";
  test::SaveScreenshot(L"record-finished");

  Tree().Select(Node({L"Games", L"Faster (undo)"}));
  unit_->ApplyButton().Click();
  EXPECT_EQ(dir_.ReadBytes(L"target.ini"), kTargetBefore);
}

// Cancel and the close button end the recording: no snapshot in the
// temporary folder, nothing new in the catalogue, the main window back.
TEST_F(RecordDialogTest, CancelOrCloseLeavesNoFilesBehind) {
  Start();
  const Names catalogue = Entries(L"Presets\\Games");
  // Both rounds use the same main window, so the second also shows that a new recording can start
  // after a cancelled one. Its snapshot is again zarvo-record-1, since the first is gone.
  for (const bool closeButton : {false, true}) {
    RecordDialog& dialog = OpenOn({L"Games"});
    StartWatchingTarget(dialog);
    EXPECT_EQ(Entries(L"temp"), Names({L"zarvo-record-1"}));
    // There is now a change that Finish could have recorded, so an unchanged catalogue means that
    // it was dropped.
    dir_.WriteBytes(L"target.ini", "[General]\r\nKey=9\r\n");
    if (closeButton) {
      dialog.Window().Close();
    } else {
      dialog.CancelButton().Click();
    }
    ui::Window::PumpPendingMessages();
    EXPECT_FALSE(dialog.IsVisible()) << closeButton;
    EXPECT_TRUE(IsWindowEnabled(unit_->Window().hwnd())) << closeButton;
    EXPECT_EQ(Entries(L"temp"), Names()) << closeButton;
    EXPECT_EQ(Entries(L"Presets\\Games"), catalogue) << closeButton;
  }
}

// A name that is taken or no file name, and a capture that cannot read
// what it watches: each says why, writes nothing, and the recording goes
// on; the free presets node records into the free presets folder.
TEST_F(RecordDialogTest, RefusedNamesAndAFailedCaptureWriteNothing) {
  Start();
  RecordDialog& dialog = OpenOn({L"> Free presets <"});
  EXPECT_EQ(dialog.Suggestions().IsVisible(), false) << "its preset names nothing to watch";
  dialog.StartButton().Click();
  EXPECT_EQ(messages_, Names({L"List at least one INI file, folder or registry key to watch."}));
  messages_.clear();
  StartWatchingTarget(dialog);
  const std::string changed = "; the program's own\r\n[General]\r\nKey=7\r\nMode=slow\r\n";
  dir_.WriteBytes(L"target.ini", changed);

  const Names free = Entries(L"Free");
  // The first name collides with f.zv in the Free folder, the second holds a colon. The messages
  // of both rounds are compared together, in order.
  for (const wchar_t* name : {L"f", L"a:b"}) {
    dialog.NameBox().SetText(name);
    dialog.FinishButton().Click();
  }
  EXPECT_EQ(messages_,
            Names({L"A preset named \"f\", its undo preset or their files are there already: choose another name.",
                   L"A preset's name cannot hold any of \\/:*?\"<>|%, nor begin or end with a dot."}));
  messages_.clear();
  {
    // The lock lasts for this block. After it the file can be read again, and the same Finish
    // succeeds further down.
    test::UnreadableFile locked(dir_.Path(L"target.ini"), changed);
    dialog.NameBox().SetText(L"Locked");
    dialog.FinishButton().Click();
  }
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(
      messages_[0].starts_with(L"The preset could not be recorded, and nothing was written:\r\n\r\ncannot read "))
      << messages_[0];
  EXPECT_EQ(Entries(L"Free"), free);
  EXPECT_TRUE(dialog.IsVisible());
  EXPECT_EQ(Entries(L"temp"), Names({L"zarvo-record-1"}));

  messages_.clear();
  // The name Locked is still in the box and the recording still runs, so a second click is enough.
  // Not until it succeeds does the snapshot leave the temporary folder.
  dialog.FinishButton().Click();
  EXPECT_EQ(messages_, Names());
  EXPECT_EQ(Entries(L"Free"), Names({L"f.zv", L"Locked.undo.zv", L"Locked.zv"}));
  EXPECT_EQ(Tree().Selected(), Node({L"> Free presets <", L"Locked"}));
  EXPECT_EQ(Entries(L"temp"), Names());
}

// The translations shipped with the demo fit the dialog in both steps.
TEST_F(RecordDialogTest, TranslatedCaptionsFit) {
  for (const std::wstring language : {L"Deutsch", L"Russian"}) {
    SCOPED_TRACE(language);
    std::string bytes;
    ASSERT_EQ(SystemFileSystem().ReadWholeFile(test::ExamplesFolder() + L"Languages\\" + language + L".lng", bytes),
              ReadResult::kOk);
    dir_.WriteBytes(L"Languages\\" + language + L".lng", bytes);
    // Language and Config.ini have to be in place before Start, because the window takes its
    // captions from them as it opens.
    dir_.WriteText(L"Config.ini",
                   L"[Configuration]\r\nPresetsDirectory=Presets\r\nShowProgress=0\r\nTopMost=0\r\n"
                   L"LastCategory=Games\r\nLanguage=" +
                       language + L"\r\n");
    Start();
    RecordDialog& dialog = OpenOn({L"Games"});
    // The Finish button is left for the watching step, where it takes the place of Start; the
    // labels are likewise asked for once per step, with false here and true below.
    for (ui::Control* button : std::initializer_list<ui::Control*>{&dialog.AddFileButton(), &dialog.AddFolderButton(),
                                                                   &dialog.StartButton(), &dialog.CancelButton()})
      ExpectWholeText(*button, false);
    for (ui::Control* label : dialog.Labels(false)) ExpectWholeText(*label, true);
    test::SaveScreenshot(L"record-dialog-" + language);
    StartWatchingTarget(dialog);
    for (ui::Control* button : std::initializer_list<ui::Control*>{&dialog.FinishButton(), &dialog.CancelButton()})
      ExpectWholeText(*button, false);
    for (ui::Control* label : dialog.Labels(true)) ExpectWholeText(*label, true);
    test::SaveScreenshot(L"record-watching-" + language);
    dialog.CancelButton().Click();
    // Without this the next Start would build a second window while the first still lived, as the
    // assignment to unit_ frees the old one last.
    unit_.reset();
  }
}

}  // namespace
}  // namespace zv
