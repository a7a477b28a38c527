/*
 * Records setting changes into a preset in two stages that share one window: choosing what to
 * watch, then watching until a name is given. OnStart checks the list and starts recording_, and
 * only its success swaps the choosing panel for the watching one. OnFinish saves under the checked
 * name, while Close cancels. The owner is disabled from Show until GiveBackTheOwner, which both
 * ways out go through. A failed step shows a message and leaves the current stage open for another
 * try.
 */
#include "ui/RecordDialog.h"

#include <commdlg.h>

#include "foundation/PathUtils.h"
#include "ui/OptionDialogs.h"

namespace zv {
namespace {

// At 96 DPI.
constexpr int kChoosingWidth = 540, kChoosingHeight = 380;
constexpr int kWatchingWidth = 440, kWatchingHeight = 112;
constexpr int kMinWidth = 360, kMinHeight = 150;
constexpr int kButtonWidth = 90, kBrowseWidth = 125, kButtonHeight = 25, kGap = 6;

TLocalTime LocalNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
}

// A button on one side of its row, a gap away from the one before it.
void AddButton(ui::Panel& row, ui::Button& button, ui::Dock dock, int width, bool gap, std::function<void()> onClick) {
  auto args = ui::DockedIn<ui::ButtonArgs>(row, dock, width);
  (dock == ui::Dock::kLeft ? args.margins.left : args.margins.right) = gap ? kGap : 0;
  args.onClick = std::move(onClick);
  button.Create(args);
}

}  // namespace

// On success GetTempPathW returns the length without the terminator, so 260 characters still fit
// the buffer of 261. A larger result is the size it would have needed, and 0 is a failure; both
// give an empty string.
std::wstring UserTempFolder() {
  wchar_t path[MAX_PATH + 1] = L"";
  const DWORD length = GetTempPathW(MAX_PATH + 1, path);
  return length > 0 && length <= MAX_PATH ? IncludeTrailingSeparator(path) : std::wstring();
}

// recording_ takes the folder from args_ because args has been moved from by then. That makes the
// order of the members matter: args_ has to be declared before recording_.
RecordDialog::RecordDialog(AppContext& app, HWND owner, RecordDialogArgs args)
    : app_(app), owner_(owner), args_(std::move(args)), recording_(app, args_.tempFolder) {
  showMessage = [this](const std::wstring& text) {
    MessageBoxW(window_.hwnd(), text.c_str(), L"Zarvo", MB_OK | MB_ICONWARNING);
  };
  // The filter is a list of null-separated pairs that ends with an empty string. The literal's own
  // terminator supplies that second null after the last written one.
  pickFile = [this] { return PickFile(window_.hwnd(), L" (*.ini)\0*.ini\0 (*.*)\0*.*\0", OFN_HIDEREADONLY); };
  pickFolder = [this]() -> std::optional<std::wstring> {
    const auto folder = BrowseForFolder(window_.hwnd(), L"");
    if (!folder) return std::nullopt;
    return IncludeTrailingSeparator(*folder);
  };
  ui::WindowArgs window;
  window.owner = owner;
  window.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
  window.clientWidth = kChoosingWidth;
  window.clientHeight = kChoosingHeight;
  window.minWidth = kMinWidth;
  window.minHeight = kMinHeight;
  window.font.charSet = RUSSIAN_CHARSET;
  window_.Create(window);
  window_.onClose = [this] {
    Close();
    return false;
  };
  window_.onSize = [this] { DrawAgain(); };
  // Esc cancels; Enter in the name box finishes.
  window_.onKeyDown = [this](UINT vk) {
    const bool finish = vk == VK_RETURN && GetFocus() == nameBox_.hwnd();
    if (vk == VK_ESCAPE) Close();
    if (finish) OnFinish();
    return vk == VK_ESCAPE || finish;
  };
  BuildChoosing();
  BuildWatching();
  ApplyCaptions();
  for (const std::wstring& path : args_.suggestions) suggestions_.AddItem(path);
  suggestionsLabel_.SetVisible(!args_.suggestions.empty());
  suggestions_.SetVisible(!args_.suggestions.empty());
  window_.LayoutAll();
}

// Destroying a dialog that is still showing would otherwise leave the owner disabled.
RecordDialog::~RecordDialog() {
  if (IsVisible()) EnableWindow(owner_, TRUE);
}

void RecordDialog::BuildChoosing() {
  auto panel = ui::DockedIn<ui::PanelArgs>(window_, ui::Dock::kFill);
  panel.padding = {8, 8, 8, 8};
  choosing_.Create(panel);
  watchLabel_.Create(ui::DockedIn<ui::LabelArgs>(choosing_, ui::Dock::kTop, 30));

  auto buttons = ui::DockedIn<ui::PanelArgs>(choosing_, ui::Dock::kBottom, kButtonHeight);
  buttons.margins.top = 8;
  choosingButtons_.Create(buttons);
  // The lambda looks up pickFile when it is clicked, so a function assigned after construction is
  // the one that runs.
  AddButton(choosingButtons_, addFile_, ui::Dock::kLeft, kBrowseWidth, false, [this] { AddWatchLine(pickFile()); });
  AddButton(choosingButtons_, addFolder_, ui::Dock::kLeft, kBrowseWidth, true, [this] { AddWatchLine(pickFolder()); });
  // The first button docked to the right gets the edge, so Cancel is created before Start and
  // Start stands to its left.
  AddButton(choosingButtons_, cancel_, ui::Dock::kRight, kButtonWidth, false, [this] { Close(); });
  AddButton(choosingButtons_, start_, ui::Dock::kRight, kButtonWidth, true, [this] { OnStart(); });

  auto list = ui::DockedIn<ui::ListBoxArgs>(choosing_, ui::Dock::kBottom, 110);
  list.onItemChosen = [this](int index) { OnSuggestionChosen(index); };
  suggestions_.Create(list);
  auto listLabel = ui::DockedIn<ui::LabelArgs>(choosing_, ui::Dock::kBottom, 16);
  listLabel.margins.top = 8;
  listLabel.margins.bottom = 2;
  suggestionsLabel_.Create(listLabel);

  // Created last so that it fills the space the docked label, list and buttons leave.
  auto box = ui::DockedIn<ui::EditArgs>(choosing_, ui::Dock::kFill);
  box.multiLine = true;
  box.verticalScroll = true;
  watchBox_.Create(box);
}

void RecordDialog::BuildWatching() {
  auto panel = ui::DockedIn<ui::PanelArgs>(window_, ui::Dock::kFill);
  panel.padding = {8, 8, 8, 8};
  panel.visible = false;
  watching_.Create(panel);
  watchingLabel_.Create(ui::DockedIn<ui::LabelArgs>(watching_, ui::Dock::kTop, 30));

  auto row = ui::DockedIn<ui::PanelArgs>(watching_, ui::Dock::kTop, 22);
  row.margins.top = 4;
  nameRow_.Create(row);
  auto label = ui::DockedIn<ui::LabelArgs>(nameRow_, ui::Dock::kLeft);
  label.autoWidth = true;
  label.centreVertically = true;
  nameLabel_.Create(label);
  nameBox_.Create(ui::DockedIn<ui::EditArgs>(nameRow_, ui::Dock::kFill));

  auto buttons = ui::DockedIn<ui::PanelArgs>(watching_, ui::Dock::kBottom, kButtonHeight);
  watchingButtons_.Create(buttons);
  AddButton(watchingButtons_, cancelWatching_, ui::Dock::kRight, kButtonWidth, false, [this] { Close(); });
  AddButton(watchingButtons_, finish_, ui::Dock::kRight, kButtonWidth, true, [this] { OnFinish(); });
}

void RecordDialog::ApplyCaptions() {
  const TLanguage& language = app_.Language;
  window_.SetText(language.Text(ltRecordTitle) + (args_.title.empty() ? L"" : L" - " + args_.title));
  watchLabel_.SetText(language.Text(ltRecordWatchLabel));
  suggestionsLabel_.SetText(language.Text(ltRecordSuggestionsLabel));
  addFile_.SetText(language.Text(ltRecordAddFile));
  addFolder_.SetText(language.Text(ltRecordAddFolder));
  start_.SetText(language.Text(ltRecordStart));
  cancel_.SetText(language.Text(ltRecordCancel));
  watchingLabel_.SetText(language.Text(ltRecordWatching));
  nameLabel_.SetCaption(language.Text(ltRecordName));
  finish_.SetText(language.Text(ltRecordFinish));
  cancelWatching_.SetText(language.Text(ltRecordCancel));
}

void RecordDialog::Show() {
  // Read before anything changes the owner, since ShowWatching takes the topmost style away and
  // GiveBackTheOwner needs to know whether to restore it.
  ownerTopMost_ = (GetWindowLongPtrW(owner_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  EnableWindow(owner_, FALSE);
  window_.CentreOn(owner_);
  ShowWindow(window_.hwnd(), SW_SHOW);
  SetForegroundWindow(window_.hwnd());
  watchBox_.Focus();
}

bool RecordDialog::IsVisible() const { return IsWindowVisible(window_.hwnd()) != FALSE; }

void RecordDialog::AddWatchLine(const std::optional<std::wstring>& path) {
  // No path means the picker was cancelled, and the list stays as it is.
  if (!path || path->empty()) return;
  watchBox_.SetText(WithWatchLine(watchBox_.Text(), *path));
}

// A suggestion taken leaves the list, so what is left is what is not watched.
void RecordDialog::OnSuggestionChosen(int index) {
  // The text is read before the removal, after which the index would mean the next item.
  AddWatchLine(suggestions_.ItemText(index));
  suggestions_.RemoveItem(index);
}

// Nothing is started until the whole list passes the check. On either failure the typed text stays
// in the watch box, so it can be corrected and started again.
void RecordDialog::OnStart() {
  const TWatchList list = ParseWatchList(watchBox_.Text(), app_.Host.env());
  if (const std::wstring problem = WatchListProblem(app_.Language, list); !problem.empty()) return showMessage(problem);
  HCURSOR cursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  const CaptureOutcome outcome = recording_.Start(list.entries);
  // The old cursor comes back before any message box opens, so the wait cursor covers only the
  // capture itself.
  SetCursor(cursor);
  if (!outcome.ok) return showMessage(RecordFailureText(app_.Language.Text(ltRecordStartFailed), outcome.message));
  ShowWatching();
}

// Small, on top of every window, in the corner of the screen; the main
// window goes below the program whose settings change.
void RecordDialog::ShowWatching() {
  choosing_.SetVisible(false);
  window_.SetClientSize(window_.Scale(kWatchingWidth), window_.Scale(kWatchingHeight));
  watching_.SetVisible(true);
  nameBox_.SetText(FreeRecordName(app_.Host.files(), args_.folder, DefaultRecordName(LocalNow())));
  RECT work{}, own{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Measured after the resize, because the position depends on the outer size. With a work area
  // ending at 1920, a window 456 wide and a margin of 16, the left edge lands at 1920 - 456 - 16 =
  // 1448.
  GetWindowRect(window_.hwnd(), &own);
  const int margin = window_.Scale(16);
  SetWindowPos(window_.hwnd(), HWND_TOPMOST, work.right - (own.right - own.left) - margin,
               work.bottom - (own.bottom - own.top) - margin, 0, 0, SWP_NOSIZE);
  // The owner loses its topmost style and drops to the bottom without being activated.
  // GiveBackTheOwner undoes both.
  SetWindowPos(owner_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(owner_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  window_.LayoutAll();
  DrawAgain();
  nameBox_.Focus();
  // Selects the whole proposed name, so that typing replaces it and Enter accepts it.
  SendMessageW(nameBox_.hwnd(), EM_SETSEL, 0, -1);
}

// A label keeps the lines it drew at its old width until drawn again.
void RecordDialog::DrawAgain() {
  RedrawWindow(window_.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The name is checked before the recording is finished, so a rejected name costs nothing and the
// watching goes on. The callback runs last, when the dialog is hidden and the owner is enabled
// again, and it may be unset.
void RecordDialog::OnFinish() {
  const std::wstring typed = nameBox_.Text();
  const TRecordName name = CheckRecordName(app_.Host.files(), args_.folder, typed);
  if (name.fault != RecordNameFault::kNone) return showMessage(RecordNameProblem(app_.Language, name.fault, typed));
  HCURSOR cursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  const CaptureOutcome outcome = recording_.Finish(name.presetPath);
  SetCursor(cursor);
  if (!outcome.ok) return showMessage(RecordFailureText(app_.Language.Text(ltRecordFinishFailed), outcome.message));
  GiveBackTheOwner();
  if (onRecorded) onRecorded(name.presetPath);
}

// Serves both stages, so Cancel is also called on a recording that was never started.
void RecordDialog::Close() {
  recording_.Cancel();
  GiveBackTheOwner();
}

// Enabled before the dialog hides, so that the system activates it and not
// some other program's window.
void RecordDialog::GiveBackTheOwner() {
  EnableWindow(owner_, TRUE);
  // HWND_TOP is enough to lift an ordinary owner from the bottom, where ShowWatching put it; one
  // that was topmost before Show gets that style back.
  SetWindowPos(owner_, ownerTopMost_ ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowWindow(window_.hwnd(), SW_HIDE);
  SetForegroundWindow(owner_);
}

}  // namespace zv
