#pragma once
// The Options page: the main settings as controls in a scroll area of group
// boxes. Each control reaches its setting through the option bindings; a
// change takes effect in MainSettings at once and is written at close.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/AppContext.h"
#include "windowrules/OptionsPageRules.h"
#include "ui/win/Button.h"
#include "ui/win/CheckBox.h"
#include "ui/win/ComboBox.h"
#include "ui/win/Edit.h"
#include "ui/win/GroupBox.h"
#include "ui/win/Label.h"
#include "ui/win/Panel.h"
#include "ui/win/ScrollArea.h"
#include "ui/win/Splitter.h"

namespace zv {

// What the page asks of the main window.
struct OptionsPageHost {
  // A language was loaded: every caption follows it and the tree is refilled.
  std::function<void()> languageLoaded;
  // "Show free presets" was clicked: save, reread everything, show Options.
  std::function<void()> rereadAndShowOptions;
  std::function<void(bool topMost)> setTopMost;
  std::function<void(int topic)> showHelp;
};

class OptionsPage {
 public:
  OptionsPage(AppContext& app, OptionsPageHost host);

  void Build(ui::Panel& page);
  // Puts MainSettings into the controls. The first fill also sets the wheel
  // step from the window's height.
  void Fill(bool first, int windowHeight);
  // Every caption in the loaded language; the language list and the boxes
  // about the language file again.
  void ApplyCaptions();

  bool SavePosition() const { return savePosition_.IsChecked(); }
  void SetSavePosition(bool save) { savePosition_.SetChecked(save); }

  // The system dialogs; tests replace them.
  std::function<std::optional<std::wstring>(HWND owner, const std::wstring& start)> browseFolder;
  std::function<std::optional<std::wstring>(HWND owner)> pickEditor;

  // What tests read and drive.
  enum PathField { pfLanguages, pfCategories, pfFreePresets, pfEditor, pfJournal, kPathFieldCount };
  ui::Edit& PathEdit(PathField field) { return paths_[field].edit; }
  ui::Edit& ResolvedBox(PathField field) { return paths_[field].resolved; }
  ui::Button& BrowseButton(PathField field) { return paths_[field].browse; }
  ui::Label& PathLabel(PathField field) { return paths_[field].label; }
  ui::ComboBox& LanguageList() { return languageList_; }
  ui::Edit& LanguageName() { return languageName_; }
  ui::Edit& LanguageLcid() { return languageLcid_; }
  ui::Edit& WaitEdit() { return wait_; }
  ui::Edit& JournalKeepEdit() { return journalKeep_; }
  ui::CheckBox& ForbiddenBox(int index) { return forbidden_[static_cast<size_t>(index)]; }
  ui::Edit& ForbiddenSectionsEdit() { return forbiddenSections_; }
  ui::CheckBox& SwitchBox(const wchar_t* key);
  ui::ScrollArea& Area() { return area_; }
  ui::GroupBox& Group(int index) { return *groups_[static_cast<size_t>(index)]; }
  int GroupCount() const { return static_cast<int>(groups_.size()); }

 private:
  // A folder or editor setting: its label, edit, "..." and resolved box.
  struct PathControls {
    ui::Label label;
    ui::Panel row;
    ui::Edit edit;
    ui::Button browse;
    ui::Edit resolved;
  };
  struct SwitchControl {
    const wchar_t* key;
    OptionControl help;
    ui::CheckBox box;
  };
  // A caption from the language: the label of a binding, or a text of its own.
  struct Caption {
    ui::Control* control;
    const OptionBinding* row;
    LanguageText text;
  };

  ui::GroupBox& AddGroup(int height, LanguageText caption, bool visible = true);
  ui::Panel& AddPanel(ui::Control& parent, ui::Dock dock, int size);
  template <typename Args, typename Captioned>
  void AddCaptioned(Captioned& control, ui::Control& parent, int height, OptionControl help, Caption caption);
  void AddLabel(ui::Label& label, ui::Control& parent, OptionControl help, Caption caption);
  void AddReadOnlyBox(ui::Edit& box, ui::Control& parent, ui::Dock dock, int size, bool centred = false);
  void AddCheckBox(ui::CheckBox& box, ui::Control& parent, OptionControl help, Caption caption);
  void AddPathRow(PathField field, ui::Control& parent);
  void AddSwitch(SwitchControl& entry, ui::Control& parent);
  void AddNumberBox(ui::Edit& box, ui::Control& row, OptionControl help, std::function<void()> onChange,
                    std::function<void()> onFocusLost);
  void ShowHelpOn(ui::Control& control, OptionControl help);

  void BuildLocalization();
  void BuildMain();
  void BuildGui();
  void BuildEditor();
  void BuildProcesses();
  void BuildHiddenGroups();
  void BuildForbiddance();

  void OnPathChanged(PathField field);
  void OnBrowse(PathField field);
  void OnSwitchClicked(const SwitchControl& entry);
  void OnWaitLeft();
  void OnJournalKeepChanged();
  void OnForbiddenClicked();
  void OnLanguageChosen();
  void FillLanguageList();
  void FillSwitch(const wchar_t* key);
  HWND Owner() const;

  TMainConfiguration& Config() { return app_.MainSettings->Configuration; }

  AppContext& app_;
  OptionsPageHost host_;
  ui::ScrollArea area_;
  std::vector<std::unique_ptr<ui::GroupBox>> groups_;
  std::vector<std::unique_ptr<ui::Panel>> panels_;
  std::vector<Caption> captions_;

  ui::ComboBox languageList_;
  ui::Edit languageName_, languageLcid_, languageAuthor_, languageModified_;
  std::array<PathControls, kPathFieldCount> paths_;
  std::array<SwitchControl, 6> switches_;
  ui::CheckBox savePosition_;
  ui::Label waitLabel_, millisecondsLabel_;
  ui::Edit wait_;
  ui::Label journalKeepLabel_;
  ui::Edit journalKeep_;
  ui::CheckBox systemDialogs_;
  ui::Label preActionsLabel_, postActionsLabel_, forbiddenSectionsLabel_;
  ui::Splitter columnSplitter_;
  std::array<ui::CheckBox, TForbiddenActions::kSwitchCount> forbidden_;
  ui::Edit forbiddenSections_;
  win::OwnedFont columnFont_;
};

}  // namespace zv
