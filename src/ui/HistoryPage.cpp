/*
 * Lists the journal's entries as rows it paints itself and keeps the buttons and the lower pane in
 * step with the selected row. Refill reads the entries, derives the rows from them and ends in
 * OnSelectionChanged, which enables the buttons and loads the changes of the selection. Pointers
 * from SelectedRow and EntryOf lead into vectors that Refill replaces, so they must not be kept
 * across it. Undoing goes through the host, which may refuse, and refills the list afterwards.
 */
#include "ui/HistoryPage.h"

#include <algorithm>

#include "journal/Undo.h"
#include "runner/JournalCommands.h"
#include "windowrules/ChangesViewText.h"

namespace zv {
namespace {

// At 96 DPI: three lines of text a row (what, when and its state, what it
// touched), with room above and below.
constexpr int kLineHeight = 16, kRowPadding = 4;
constexpr int kRowHeight = 3 * kLineHeight + 2 * kRowPadding;
// Three rows at first: a row is 3 * 16 + 2 * 4 = 56, so the list starts at 3 * 56 + 4 = 172.
constexpr int kListHeight = 3 * kRowHeight + 4;
constexpr wchar_t kCellGap[] = L"   ";

// The state's colour on a row that is not selected.
COLORREF StateColour(HistoryState state) {
  return state == HistoryState::kCannotUndo ? RGB(176, 0, 0) : GetSysColor(COLOR_GRAYTEXT);
}

// The gap goes in once there is text before it, so leading empty cells leave none: "", "a", "b"
// gives "a   b". An empty cell further on still adds its gap.
std::wstring Joined(const std::vector<std::wstring>& cells) {
  std::wstring text;
  for (const std::wstring& cell : cells) text += (text.empty() ? L"" : kCellGap) + cell;
  return text;
}

// No is the default button, so Enter pressed out of habit undoes nothing.
bool AskInMessageBox(HWND owner, const std::wstring& text) {
  wchar_t title[256] = {};
  GetWindowTextW(owner, title, static_cast<int>(std::size(title)));
  return MessageBoxW(owner, text.c_str(), title, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace

HistoryPage::HistoryPage(AppContext& app, HistoryPageHost host)
    : confirm(AskInMessageBox), app_(app), host_(std::move(host)) {}

void HistoryPage::Build(ui::Panel& page) {
  auto bar = ui::DockedIn<ui::PanelArgs>(page, ui::Dock::kBottom, 37);
  bar_.Create(bar);
  auto undo = ui::DockedIn<ui::ButtonArgs>(bar_, ui::Dock::kLeft, 125);
  undo.takesFocus = false;
  undo.enabled = false;
  undo.onClick = [this] { UndoSelected(); };
  undoButton_.Create(undo);
  auto show = ui::DockedIn<ui::ButtonArgs>(bar_, ui::Dock::kRight, 117);
  show.takesFocus = false;
  show.enabled = false;
  show.onClick = [this] { ShowSelectedChanges(); };
  showButton_.Create(show);

  auto notice = ui::DockedIn<ui::LabelArgs>(page, ui::Dock::kTop, 64);
  notice.margins = {6, 6, 6, 0};
  notice.visible = false;
  notice_.Create(notice);

  auto list = ui::DockedIn<ui::ListViewArgs>(page, ui::Dock::kTop, kListHeight);
  list.rowHeight = kRowHeight;
  list.onPaintRow = [this](HDC dc, int index, const RECT& rect, bool selected) { PaintRow(dc, index, rect, selected); };
  list.onSelectionChanged = [this] { OnSelectionChanged(); };
  list.onKeyDown = [this](UINT vk) { return OnKey(vk); };
  list.onDoubleClick = [this] { ShowSelectedChanges(); };
  list_.Create(list);

  auto splitter = ui::DockedIn<ui::SplitterArgs>(page, ui::Dock::kTop);
  splitter.target = &list_;
  splitter.minTargetSize = kRowHeight;
  splitter.minRestSize = 40;
  splitter_.Create(splitter);

  auto changes = ui::DockedIn<ui::RichTextArgs>(page, ui::Dock::kFill);
  changes.border = true;
  changes.wrap = false;
  changes_.Create(changes);
  for (ui::Control* control :
       std::initializer_list<ui::Control*>{&notice_, &list_, &changes_, &undoButton_, &showButton_})
    control->onMouseEnter = [this] {
      // Calling an empty std::function throws, so this test lets a host leave showHelp unset.
      if (host_.showHelp) host_.showHelp();
    };
}

void HistoryPage::ApplyCaptions() {
  undoButton_.SetText(app_.Language.Text(ltUndo));
  showButton_.SetText(app_.Language.Text(ltShowChanges));
  // A hidden page reads the journal when it is chosen, not at every start.
  if (IsWindowVisible(list_.hwnd())) Refill();
}

FileSystem& HistoryPage::Store() { return app_.Host.files(); }

HWND HistoryPage::Owner() const { return GetAncestor(list_.hwnd(), GA_ROOT); }

void HistoryPage::Refill() {
  const HistoryRow* selected = SelectedRow();
  // The id is copied now, as selected points into the rows_ that is replaced below.
  const uint64_t keep = selected ? selected->id : 0;
  const int32_t kept = app_.MainSettings->Configuration.JournalKeep;
  entries_ = ReadJournalEntries(Store(), app_.MainSettings->Configuration.JournalDirectory);
  rows_ = HistoryRows(entries_);
  // RowTextWidth and RowTextHeight use boldFont_ without making it, so it has to be there once
  // rows are.
  FollowDpi();
  list_.SetRedraw(false);
  list_.Clear();
  // The first row is the fallback when the kept entry is gone; -1 selects nothing in an empty
  // list.
  int select = rows_.empty() ? -1 : 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    list_.AddRow(rows_[i].title);
    if (rows_[i].id == keep) select = static_cast<int>(i);
  }
  list_.SetRedraw(true);
  // A JournalKeep of 0 or less counts as switched off. The notice then shows even above rows that
  // are still in the journal; otherwise it shows just when there are no rows.
  notice_.SetText(app_.Language.Text(kept <= 0 ? ltHistoryOff : ltHistoryEmpty));
  notice_.SetVisible(kept <= 0 || rows_.empty());
  // Without entries the line says it all.
  for (ui::Control* control : std::initializer_list<ui::Control*>{&list_, &splitter_, &changes_})
    control->SetVisible(!rows_.empty());
  list_.Select(select);
  // Called whether or not Select reported a change: the same index may now stand for another
  // entry.
  OnSelectionChanged();
}

void HistoryPage::Show() {
  if (host_.showHelp) host_.showHelp();
  Refill();
  list_.Focus();
}

// Null before the list is created, without a selection, or for an index beyond rows_, so callers
// need to test nothing but the pointer.
const HistoryRow* HistoryPage::SelectedRow() const {
  const int index = list_.hwnd() ? list_.Selected() : -1;
  return index >= 0 && static_cast<size_t>(index) < rows_.size() ? &rows_[static_cast<size_t>(index)] : nullptr;
}

const JournalEntryInfo* HistoryPage::EntryOf(uint64_t id) const {
  for (const JournalEntryInfo& entry : entries_)
    if (entry.id == id) return &entry;
  return nullptr;
}

TPresetCheck HistoryPage::SelectedChanges() {
  const HistoryRow* row = SelectedRow();
  const JournalEntryInfo* entry = row ? EntryOf(row->id) : nullptr;
  if (!entry) return {};
  // The last argument is the entry that undid this one, or null when entries_ holds none with that
  // id.
  return HistoryEntryChanges(app_, *entry, EntryOf(row->undoneBy));
}

void HistoryPage::OnSelectionChanged() {
  const int index = list_.Selected();
  // The test for a negative index comes first, since the cast would turn -1 into a huge position.
  undoButton_.SetEnabled(index >= 0 && UndoWayOf(rows_, static_cast<size_t>(index)) != UndoWay::kNone);
  showButton_.SetEnabled(index >= 0);
  if (index < 0) {
    changes_.LoadRtfBytes("");
    return;
  }
  // The changes are worked out on the window's thread, so the wait cursor stands until they are
  // loaded.
  HCURSOR cursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  changes_.LoadRtfBytes(ChangesViewRtf(SelectedChanges()));
  SetCursor(cursor);
}

void HistoryPage::ShowSelectedChanges() {
  const HistoryRow* row = SelectedRow();
  if (!row) return;
  if (!changesView_) changesView_ = std::make_unique<ChangesView>(Owner());
  changesView_->Show(row->title, ChangesViewRtf(SelectedChanges()));
}

// The newest entry in effect is undone at once; an older one only when the
// user agrees, and then by force, as what changed since was named.
void HistoryPage::UndoSelected() {
  const int index = list_.Selected();
  const UndoWay way = index >= 0 ? UndoWayOf(rows_, static_cast<size_t>(index)) : UndoWay::kNone;
  if (way == UndoWay::kNone) return;
  // A copy, not a reference: the question box runs a message loop of its own, and a Refill would
  // replace rows_ before the id is used again.
  const HistoryRow row = rows_[static_cast<size_t>(index)];
  if (way == UndoWay::kConfirm) {
    const std::vector<std::wstring> changed = PathsChangedSince(*EntryOf(row.id), Store());
    if (!confirm(Owner(), UndoConfirmation(rows_, static_cast<size_t>(index), changed, app_.Language))) return;
  }
  const bool force = way == UndoWay::kConfirm;
  const bool ran = host_.runWithProgress([&] {
    UndoJournalEntry(app_, std::to_wstring(row.id), force, [](const std::wstring&) {});
    app_.Progress.CompleteProgress();
  });
  // False means another application was running and nothing was undone, so the rows still hold.
  if (ran) Refill();
  list_.Focus();
}

bool HistoryPage::OnKey(UINT vk) {
  if (vk != VK_DELETE) return false;
  UndoSelected();
  // Del counts as handled even when the selected entry cannot be undone.
  return true;
}

// The window moved to a screen of another DPI: the bold font follows.
void HistoryPage::FollowDpi() {
  // fontDpi_ starts at 0, so the first call makes the font.
  if (fontDpi_ == list_.Dpi()) return;
  fontDpi_ = list_.Dpi();
  boldFont_ = ui::MakeFont({L"Microsoft Sans Serif", 11, RUSSIAN_CHARSET, FW_BOLD}, fontDpi_);
}

// Takes the widest of the three lines. The second line counts the wider of two states instead of
// the row's own, so the width still fits after an undo. With a title of 120, a time of 90, a state
// of 60 and counts of 100, the widest is 150, and at 96 DPI the result is 150 + 2 * 4 + 2 = 160.
// The index must be a valid row.
int HistoryPage::RowTextWidth(int index) const {
  const HistoryRow& row = rows_[static_cast<size_t>(index)];
  HDC dc = GetDC(list_.hwnd());
  const auto width = [dc](HFONT font, const std::wstring& text) {
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    return static_cast<int>(size.cx);
  };
  int state = 0;
  for (const HistoryState s : {HistoryState::kUndone, HistoryState::kCannotUndo})
    state = std::max(state, width(list_.Font(), HistoryStateText(s, app_.Language)));
  const int widest = std::max({width(boldFont_.get(), row.title), width(list_.Font(), row.time + kCellGap) + state,
                               width(list_.Font(), Joined(HistoryCountCells(row, app_.Language)))});
  ReleaseDC(list_.hwnd(), dc);
  return widest + 2 * list_.Scale(kRowPadding) + 2;
}

int HistoryPage::RowTextHeight() const {
  HDC dc = GetDC(list_.hwnd());
  int height = 0;
  for (HFONT font : {list_.Font(), boldFont_.get()}) {
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    height = std::max(height, static_cast<int>(metrics.tmHeight));
    SelectObject(dc, old);
  }
  ReleaseDC(list_.hwnd(), dc);
  // With the taller font at 16 pixels and 96 DPI this gives 3 * 16 + 4 = 52, which fits the row's
  // 56.
  return 3 * height + list_.Scale(kRowPadding);
}

void HistoryPage::PaintRow(HDC dc, int index, const RECT& rect, bool selected) {
  // Refill replaces rows_ before it clears the list, so the list can briefly hold indexes that
  // rows_ no longer has.
  if (index < 0 || static_cast<size_t>(index) >= rows_.size()) return;
  const HistoryRow& row = rows_[static_cast<size_t>(index)];
  FollowDpi();
  FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  const COLORREF grey = selected ? text : GetSysColor(COLOR_GRAYTEXT);
  SetBkMode(dc, TRANSPARENT);
  constexpr UINT kLine = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_END_ELLIPSIS;
  // One rectangle moves down line by line: at 96 DPI the lines start 4, 20 and 36 below the row's
  // top, and the last ends at 52 of 56.
  RECT line{rect.left + list_.Scale(kRowPadding) + 2, rect.top + list_.Scale(kRowPadding),
            rect.right - list_.Scale(kRowPadding), rect.top + list_.Scale(kRowPadding + kLineHeight)};
  const HGDIOBJ old = SelectObject(dc, boldFont_.get());
  SetTextColor(dc, text);
  DrawTextW(dc, row.title.c_str(), -1, &line, DT_LEFT | kLine);
  SelectObject(dc, list_.Font());
  OffsetRect(&line, 0, list_.Scale(kLineHeight));
  DrawTextW(dc, row.time.c_str(), -1, &line, DT_LEFT | kLine);
  // A selected row uses the highlight's text colour throughout, as the state's red or grey is
  // meant for the plain window background.
  SetTextColor(dc, selected ? text : StateColour(row.state));
  // Drawn into the same rectangle as the time, but from the right: the two stay apart when the row
  // has the width RowTextWidth gives.
  DrawTextW(dc, HistoryStateText(row.state, app_.Language).c_str(), -1, &line, DT_RIGHT | kLine);
  OffsetRect(&line, 0, list_.Scale(kLineHeight));
  SetTextColor(dc, grey);
  DrawTextW(dc, Joined(HistoryCountCells(row, app_.Language)).c_str(), -1, &line, DT_LEFT | kLine);
  // The font goes back, as the DC belongs to the caller.
  SelectObject(dc, old);
}

}  // namespace zv
