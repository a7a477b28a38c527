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

  bool SavePosition() const { return Row(Option::kGUIRectangle).box.IsChecked(); }
  void SetSavePosition(bool save) { Row(Option::kGUIRectangle).box.SetChecked(save); }

  // The system dialogs; tests replace them.
  std::function<std::optional<std::wstring>(HWND owner, const std::wstring& start)> browseFolder;
  std::function<std::optional<std::wstring>(HWND owner)> pickEditor;

  // What tests read and drive: the controls of a row, by its kind.
  ui::Label& RowLabel(Option option) { return Row(option).label; }
  ui::Edit& ValueEdit(Option option) { return Row(option).edit; }
  ui::Edit& ResolvedBox(Option option) { return Row(option).resolved; }
  ui::Button& BrowseButton(Option option) { return Row(option).browse; }
  ui::CheckBox& SwitchBox(Option option) { return Row(option).box; }
  ui::Label& UnitLabel(Option option) { return Row(option).unit; }
  ui::ComboBox& LanguageList() { return languageList_; }
  ui::Edit& LanguageName() { return languageName_; }
  ui::Edit& LanguageLcid() { return languageLcid_; }
  ui::CheckBox& ForbiddenBox(int index) { return forbidden_[static_cast<size_t>(index)]; }
  ui::ScrollArea& Area() { return area_; }
  ui::GroupBox& Group(int index) { return *groups_[static_cast<size_t>(index)]; }
  int GroupCount() const { return static_cast<int>(groups_.size()); }

 private:
  // The controls of one row; which of them exist depends on its kind.
  struct RowControls {
    ui::Label label;
    ui::Panel row;
    ui::Edit edit;
    ui::Button browse;
    ui::Edit resolved;
    ui::CheckBox box;
    ui::Label unit;
  };
  // A caption from the language: a text of the option table, or one of the page's own.
  struct Caption {
    ui::Control* control;
    LanguageTextKey key;
    LanguageText text;
  };

  RowControls& Row(Option option) { return rows_[static_cast<size_t>(option)]; }
  const RowControls& Row(Option option) const { return rows_[static_cast<size_t>(option)]; }

  ui::GroupBox& AddGroup(int height, LanguageText caption, bool visible = true);
  ui::Panel& AddPanel(ui::Control& parent, ui::Dock dock, int size);
  template <typename Args, typename Captioned>
  void AddCaptioned(Captioned& control, ui::Control& parent, int height, int help, Caption caption);
  void AddLabel(ui::Label& label, ui::Control& parent, const OptionBinding& row);
  void AddReadOnlyBox(ui::Edit& box, ui::Control& parent, ui::Dock dock, int size, bool centred = false);
  void AddCheckBox(ui::CheckBox& box, ui::Control& parent, int help, Caption caption);
  void ShowHelpOn(ui::Control& control, int topic);

  void BuildGroup(OptionGroup group, LanguageText caption, int bottomSpace, bool spaced);
  void AddRow(const OptionBinding& row, ui::Control& parent);
  void AddPathRow(const OptionBinding& row, ui::Control& parent);
  void AddSwitch(const OptionBinding& row, ui::Control& parent);
  void AddNumberRow(const OptionBinding& row, ui::Control& parent);
  void AddLanguageList(const OptionBinding& row, ui::Control& parent);
  void AddTextRow(const OptionBinding& row, ui::Control& parent);
  void AddActionBoxes(const OptionBinding& row, ui::Control& parent);
  void BuildHiddenGroups();

  void FillRow(const OptionBinding& row, const TMainConfiguration& config);
  void OnPathChanged(const OptionBinding& row);
  void OnBrowse(const OptionBinding& row);
  void OnSwitchClicked(const OptionBinding& row);
  void OnTextChanged(const OptionBinding& row);
  void OnForbiddenClicked();
  void OnLanguageChosen(const OptionBinding& row);
  void FillLanguageList();
  HWND Owner() const;

  TMainConfiguration& Config() { return app_.MainSettings->Configuration; }

  AppContext& app_;
  OptionsPageHost host_;
  ui::ScrollArea area_;
  std::vector<std::unique_ptr<ui::GroupBox>> groups_;
  std::vector<std::unique_ptr<ui::Panel>> panels_;
  std::vector<Caption> captions_;

  std::array<RowControls, kOptionCount> rows_;
  ui::ComboBox languageList_;
  ui::Edit languageName_, languageLcid_, languageAuthor_, languageModified_;
  ui::CheckBox systemDialogs_;
  ui::Label preActionsLabel_, postActionsLabel_;
  ui::Splitter columnSplitter_;
  std::array<ui::CheckBox, TForbiddenActions::kSwitchCount> forbidden_;
};

}  // namespace zv
