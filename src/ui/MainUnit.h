#pragma once
// The main window: the catalogue tree with Apply and Reread on the left
// pages, the information pane with the preview on the right, the context
// menu and the keys, and the placement and last selection kept in the
// configuration.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "interpreter/AppContext.h"
#include "runner/StartUp.h"
#include "ui/RunMainWindow.h"
#include "windowrules/AppliedMarks.h"
#include "windowrules/MainWindowRules.h"
#include "ui/AboutPage.h"
#include "ui/CatalogueFind.h"
#include "ui/CatalogueTree.h"
#include "ui/ChangesView.h"
#include "ui/HistoryPage.h"
#include "ui/OptionsPage.h"
#include "ui/PreviewPane.h"
#include "ui/ProgressWindow.h"
#include "ui/RecordDialog.h"
#include "ui/win/Button.h"
#include "ui/win/Edit.h"
#include "ui/win/Label.h"
#include "ui/win/Panel.h"
#include "ui/win/Splitter.h"
#include "ui/win/TabSet.h"
#include "ui/win/TreeView.h"
#include "ui/win/Window.h"

namespace zv {

// The pages of the two page sets, in their order.
enum LeftPage { lpPresets, lpOptions, lpAbout, lpHistory };
enum RightPage { rpInformation, rpEula, rpHelp };

class MainUnit {
 public:
  // `args` and `lists` are those of the StartUp that ran before; Reread runs
  // StartUp again over the same arguments (but for "/log=", whose logs stay
  // open).
  MainUnit(AppContext& app, std::vector<std::wstring> args, TCatalogueLists lists);
  ~MainUnit();
  MainUnit(const MainUnit&) = delete;
  MainUnit& operator=(const MainUnit&) = delete;

  // Builds the window and its controls, hidden, and applies the settings.
  bool BuildMainWindow();
  // Shows the window (maximized when the placement says so); the shown
  // event fills the tree.
  void Show();

  // Esc and AutoClose end the process at once without saving; tests
  // replace this.
  std::function<void()> endProcess;

  void FillCatalogueTree();
  void ApplySelectedPreset();
  void RereadAll();
  void PrepareContextMenu();
  void OpenCurrentFile();
  void OpenCurrentFolder();
  void ShowPrePostActions();
  void ShowChanges();
  // Marks the presets that are in effect already, checked on a thread of
  // their own; the marks of an earlier check that still runs are dropped.
  void RefreshAppliedMarks();
  // For tests: returns when the running check ended and its marks show (a
  // check waiting for the first paint starts at once).
  void WaitForAppliedMarks();
  // "Record a preset..." on the current category or free presets node.
  void RecordPreset();
  // Where recordings keep their snapshots; tests replace it.
  std::wstring recordTempFolder = UserTempFolder();

  // What tests read and drive.
  ui::Window& Window() { return window_; }
  ui::TreeView& Tree() { return tree_; }
  ui::Edit& SearchBox() { return find_.Box(); }
  ui::Button& ApplyButton() { return applyButton_; }
  ui::Button& RereadButton() { return rereadButton_; }
  ui::TabSet& LeftPages() { return leftPages_; }
  ui::TabSet& RightPages() { return rightPages_; }
  ui::Panel& AuthorBar() { return authorBar_; }
  ui::Label& AuthorCaption() { return authorCaption_; }
  ui::Label& AuthorName() { return authorName_; }
  ui::Edit& Description() { return description_; }
  // Shown above the description while the preset has problems.
  ui::Panel& ProblemStrip() { return problemStrip_; }
  ui::Label& ProblemText() { return problemText_; }
  HMENU ContextMenu() const { return contextMenu_.get(); }
  PreviewPane& Preview() { return previewArea_; }
  // Null until the first Apply.
  ProgressWindow* Progress() { return progress_.get(); }
  // Null until the first Show changes.
  ChangesView* Changes() { return changesView_.get(); }
  // Null until the first Record a preset.
  RecordDialog* Recorder() { return recordDialog_.get(); }
  HTREEITEM CurrentNode() const { return currentNode_; }
  NodeKind CurrentKind() const;
  OptionsPage& Options() { return optionsPage_; }
  AboutPage& About() { return aboutPage_; }
  HistoryPage& History() { return historyPage_; }

 private:
  void BuildLeftPages();
  void BuildRightPages();
  void BuildInformationPanel(ui::Panel& page);
  void BuildMenu();
  void InstallEvents();

  void ApplySettingsToWindow(bool first);
  void ApplyPlacement();
  void SetTopMost(bool on);
  void RereadAndShowOptions();
  void ApplyCaptions();
  void OnShown();
  void OnResized();
  bool OnClose();
  void OnMaximizeRequest();
  bool OnKeyUp(UINT vk);
  void OnLeftPageChosen(int page);
  void OnContextMenu(POINT screen);
  void RunMenuCommand(MenuCommand command);
  // The journal entry of the current preset's last application; 0: none.
  uint64_t UndoableEntry() const;
  void UndoCurrentPreset();
  void ShowNodeInformation();
  // The strip of `preset`'s problems, as far as the check found them; null
  // hides it.
  void ShowProblems(const TPresetInfo* preset);
  // Sizes the strip to its wrapped text, the information panel growing and
  // shrinking with it.
  void FitProblemStrip();
  void SaveConfiguration();
  TNodePaths CurrentPaths() const;
  void ClearTree();
  void StopAppliedMarks();
  // Shows the marks that arrived since the last call.
  void ShowArrivedMarks();
  void SelectPresetFile(const std::wstring& file);
  void OnFindShown(bool moved);

  void RunWithProgress(const std::function<void()>& change);
  void ShowProgressForApply();
  void CloseProgressAfterApply();

  AppContext& app_;
  std::vector<std::wstring> args_;  // for Reread
  TCatalogueLists lists_;

  ui::Window window_;
  ui::TabSet leftPages_;
  ui::Splitter mainSplitter_;
  ui::TabSet rightPages_;
  ui::TreeView tree_;
  ui::Panel buttonBar_;
  ui::Button applyButton_;
  ui::Button rereadButton_;
  ui::Panel informationPanel_;
  ui::Panel authorBar_;
  ui::Label authorCaption_;
  ui::Label authorName_;
  ui::Panel problemStrip_;
  ui::Label problemText_;
  ui::Edit description_;
  ui::Splitter informationSplitter_;
  PreviewPane previewArea_;
  std::unique_ptr<ProgressWindow> progress_;
  win::OwnedMenu contextMenu_;

  CatalogueTree catalogue_;
  CatalogueFind find_;
  OptionsPage optionsPage_;
  AboutPage aboutPage_;
  HistoryPage historyPage_;
  HTREEITEM currentNode_ = nullptr;
  POINT lastMouseUpPoint_{};
  UINT lastKeyDown_ = 0;
  double leftPaneRatio_ = kInitialLeftPaneRatio;
  std::wstring freePresetsTitle_;
  bool startMaximized_ = false;
  bool applying_ = false;
  bool painted_ = false;       // the window's first paint came
  bool marksPending_ = false;  // a check waits for it
  std::unique_ptr<ChangesView> changesView_;
  std::unique_ptr<RecordDialog> recordDialog_;

  // Marks told by the check's thread and not yet shown, by the index of the
  // catalogue's preset nodes. Stopping a check drops them.
  struct ArrivedMark {
    size_t index;
    bool inEffect;
  };
  std::mutex arrivedMarksLock_;
  std::vector<ArrivedMark> arrivedMarks_;
  // The problems the checks found, by preset file.
  std::unordered_map<std::wstring, std::vector<TPresetProblem>> problems_;
  int problemStripHeight_ = 0;  // device pixels, 0 while hidden
  size_t marksShown_ = 0;
  // Last: it ends before anything it tells results to goes away.
  std::unique_ptr<AppliedMarksCheck> appliedCheck_;
};


}  // namespace zv
