#pragma once
// The History page: the journal's entries, newest first, each with when,
// what was applied, what it touched and whether it is undone; below them
// what the selected entry changed, coloured as in the changes view. Undo
// (Del) takes the selected entry back, Enter (the main window's key, which
// runs ShowSelectedChanges on this page) shows its changes in the changes
// view. An empty or switched-off journal shows one line instead.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/AppContext.h"
#include "ui/ChangesView.h"
#include "ui/win/Button.h"
#include "ui/win/Label.h"
#include "ui/win/ListView.h"
#include "ui/win/Panel.h"
#include "ui/win/RichText.h"
#include "ui/win/Splitter.h"
#include "windowrules/HistoryRows.h"

namespace zv {

// What the page asks of the main window.
struct HistoryPageHost {
  // Runs a change as an application: the progress window, the window
  // disabled meanwhile, the marks checked again after; false when an
  // application is running already.
  std::function<bool(const std::function<void()>& change)> runWithProgress;
  // Shows the page's help on the Help page.
  std::function<void()> showHelp;
};

class HistoryPage {
 public:
  HistoryPage(AppContext& app, HistoryPageHost host);

  void Build(ui::Panel& page);
  // Captions, and the rows again, in the loaded language.
  void ApplyCaptions();
  // Reads the journal again; the selected entry stays selected.
  void Refill();
  // The page was chosen: the journal read again and the list focused.
  void Show();

  void UndoSelected();
  // The selected entry's changes in the changes view.
  void ShowSelectedChanges();

  // Asks before an undo that needs it; true: go on. Tests replace it.
  std::function<bool(HWND owner, const std::wstring& text)> confirm;

  // What tests read and drive.
  ui::ListView& List() { return list_; }
  ui::Button& UndoButton() { return undoButton_; }
  ui::Button& ShowButton() { return showButton_; }
  ui::Label& Notice() { return notice_; }
  ui::RichText& ChangesText() { return changes_; }
  const std::vector<HistoryRow>& Rows() const { return rows_; }
  // The width row `index` needs for its lines, as drawn with the longest
  // state, and the height of three lines of text, in device pixels.
  int RowTextWidth(int index) const;
  int RowTextHeight() const;
  // Null until Enter or the button first showed one.
  ChangesView* Changes() { return changesView_.get(); }

 private:
  void PaintRow(HDC dc, int index, const RECT& rect, bool selected);
  void FollowDpi();
  void OnSelectionChanged();
  bool OnKey(UINT vk);
  const JournalEntryInfo* EntryOf(uint64_t id) const;
  const HistoryRow* SelectedRow() const;
  TPresetCheck SelectedChanges();
  FileSystem& Store();
  HWND Owner() const;

  AppContext& app_;
  HistoryPageHost host_;
  ui::Label notice_;
  ui::ListView list_;
  ui::Splitter splitter_;
  ui::RichText changes_;
  ui::Panel bar_;
  ui::Button undoButton_;
  ui::Button showButton_;
  win::OwnedFont boldFont_;  // the rows' first lines, at fontDpi_
  int fontDpi_ = 0;
  std::unique_ptr<ChangesView> changesView_;

  std::vector<JournalEntryInfo> entries_;  // lowest number first
  std::vector<HistoryRow> rows_;           // newest first, as listed
};

}  // namespace zv
