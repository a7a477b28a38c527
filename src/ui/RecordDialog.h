#pragma once
// "Record a preset...": a dialog owned by the main window. First it lists
// what to watch (typed one a line, browsed for, or clicked in the paths the
// category's presets name); Start takes the snapshot, the main window steps
// aside and the dialog shrinks to a small box on top of every window with
// the new preset's name, Finish and Cancel, while the user changes the
// settings in their own program. Finish writes the preset and its undo
// preset into the category's folder; Cancel, Esc or closing the dialog
// removes the snapshot. The main window is disabled while the dialog shows.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/AppContext.h"
#include "ui/win/Button.h"
#include "ui/win/Edit.h"
#include "ui/win/Label.h"
#include "ui/win/ListBox.h"
#include "ui/win/Panel.h"
#include "ui/win/Window.h"
#include "windowrules/RecordRules.h"

namespace zv {

// The user's temporary folder, with a separator.
std::wstring UserTempFolder();

struct RecordDialogArgs {
  std::wstring title;   // after the dialog's own: the category's name
  std::wstring folder;  // where the preset goes, with a separator
  std::vector<std::wstring> suggestions;
  std::wstring tempFolder;  // where the snapshot's folder is made
};

class RecordDialog {
 public:
  RecordDialog(AppContext& app, HWND owner, RecordDialogArgs args);
  ~RecordDialog();
  RecordDialog(const RecordDialog&) = delete;
  RecordDialog& operator=(const RecordDialog&) = delete;

  void Show();
  bool IsVisible() const;

  // Told the preset's path once it is written and the dialog is gone.
  std::function<void(const std::wstring& presetPath)> onRecorded;
  // Tell the user why a step could not be taken; tests replace them.
  std::function<void(const std::wstring& text)> showMessage;
  std::function<std::optional<std::wstring>()> pickFile;
  std::function<std::optional<std::wstring>()> pickFolder;

  // What tests read and drive.
  ui::Window& Window() { return window_; }
  ui::Edit& WatchBox() { return watchBox_; }
  ui::ListBox& Suggestions() { return suggestions_; }
  ui::Button& AddFileButton() { return addFile_; }
  ui::Button& AddFolderButton() { return addFolder_; }
  ui::Button& StartButton() { return start_; }
  ui::Edit& NameBox() { return nameBox_; }
  ui::Button& FinishButton() { return finish_; }
  // The Cancel button of the step that shows.
  ui::Button& CancelButton() {
    return recording_.CurrentStep() == TRecording::Step::kWatching ? cancelWatching_ : cancel_;
  }
  const TRecording& Recording() const { return recording_; }
  std::vector<ui::Control*> Labels(bool watching) {
    if (watching) return {&watchingLabel_, &nameLabel_};
    return {&watchLabel_, &suggestionsLabel_};
  }

 private:
  void BuildChoosing();
  void BuildWatching();
  void ApplyCaptions();
  void AddWatchLine(const std::optional<std::wstring>& path);
  void OnSuggestionChosen(int index);
  void OnStart();
  void OnFinish();
  void ShowWatching();
  void DrawAgain();
  // Cancel, Esc and the close button: the snapshot goes with the dialog.
  void Close();
  void GiveBackTheOwner();

  AppContext& app_;
  HWND owner_;
  RecordDialogArgs args_;
  TRecording recording_;
  bool ownerTopMost_ = false;  // before the dialog showed

  ui::Window window_;
  ui::Panel choosing_;
  ui::Label watchLabel_;
  ui::Edit watchBox_;
  ui::Label suggestionsLabel_;
  ui::ListBox suggestions_;
  ui::Panel choosingButtons_;
  ui::Button addFile_;
  ui::Button addFolder_;
  ui::Button cancel_;
  ui::Button start_;

  ui::Panel watching_;
  ui::Label watchingLabel_;
  ui::Panel nameRow_;
  ui::Label nameLabel_;
  ui::Edit nameBox_;
  ui::Panel watchingButtons_;
  ui::Button cancelWatching_;
  ui::Button finish_;
};

}  // namespace zv
