#include "ui/OptionsPage.h"

#include <tuple>

#include "config/MainConfiguration.h"
#include "foundation/TextUtils.h"
#include "lang/LanguageList.h"
#include "platform/FileSystem.h"
#include "ui/OptionDialogs.h"
#include "ui/win/Window.h"

namespace zv {
namespace {

constexpr int kRowHeight = 21;
constexpr int kLabelHeight = 17;
constexpr int kResolvedHeight = 18;
constexpr int kCheckBoxHeight = 19;
constexpr int kBrowseWidth = 23;
constexpr ui::Margins kGroupPadding{8, 18, 8, 0};

struct PathFieldInfo {
  const wchar_t* key;
  std::wstring TMainConfiguration::* setting;
  std::wstring TMainConfiguration::* resolved;
  OptionControl label;
  OptionControl edit;
  bool folder;  // else the editor program
};

// In the order of OptionsPage::PathField.
constexpr PathFieldInfo kPathFields[] = {
    {L"LanguagesDirectory", &TMainConfiguration::LanguagesDirectorySetting, &TMainConfiguration::LanguagesDirectory,
     OptionControl::kLanguagesFolderLabel, OptionControl::kLanguagesFolderEdit, true},
    {L"PresetsDirectory", &TMainConfiguration::PresetsDirectorySetting, &TMainConfiguration::PresetsDirectory,
     OptionControl::kCategoriesFolderLabel, OptionControl::kCategoriesFolderEdit, true},
    {L"FreePresetsDirectory", &TMainConfiguration::FreePresetsDirectorySetting,
     &TMainConfiguration::FreePresetsDirectory, OptionControl::kFreePresetsFolderLabel,
     OptionControl::kFreePresetsFolderEdit, true},
    {L"ExternalEditor", &TMainConfiguration::ExternalEditorSetting, &TMainConfiguration::ExternalEditor,
     OptionControl::kExternalEditorLabel, OptionControl::kExternalEditorEdit, false},
    {L"JournalDirectory", &TMainConfiguration::JournalDirectorySetting, &TMainConfiguration::JournalDirectory,
     OptionControl::kJournalFolderLabel, OptionControl::kJournalFolderEdit, true},
};

// The boxes whose click action filling runs (it marks their keys and
// applies "Stay on top" to the window).
constexpr const wchar_t* kSwitchesClickedByFilling[] = {L"TopMost", L"AutoClose", L"ShowProgress"};

// Captions of the six forbidden-action boxes, in mask order (the order the
// lists run): the [PostActions] column repeats the texts in reverse.
constexpr LanguageText kForbiddenCaptions[] = {ltInMainConfig, ltInCategory, ltInPreset,
                                               ltInPreset,     ltInCategory, ltInMainConfig};

}  // namespace

OptionsPage::OptionsPage(AppContext& app, OptionsPageHost host)
    : browseFolder(BrowseForFolder),
      pickEditor(PickProgramFile),
      app_(app),
      host_(std::move(host)),
      switches_{{{L"ShowFreePresets", OptionControl::kShowFreePresets, {}},
                 {L"TopMost", OptionControl::kStayOnTop, {}},
                 {L"ShowProgress", OptionControl::kKeepProgressOpen, {}},
                 {L"AutoClose", OptionControl::kCloseAfterApplying, {}},
                 {L"TerminateAfterWait", OptionControl::kTerminateProcess, {}},
                 {L"KeepLayout", OptionControl::kKeepLayout, {}}}} {}

void OptionsPage::Build(ui::Panel& page) {
  ui::ScrollAreaArgs area;
  area.parent = &page;
  area.dock = ui::Dock::kFill;
  area.padding = {4, 4, 4, 4};
  area_.Create(area);
  ShowHelpOn(area_, OptionControl::kPage);
  BuildLocalization();
  BuildMain();
  BuildGui();
  BuildEditor();
  BuildProcesses();
  BuildHiddenGroups();
  BuildForbiddance();
}

// --- building blocks ---

ui::GroupBox& OptionsPage::AddGroup(int height, LanguageText caption, bool visible) {
  ui::GroupBoxArgs args;
  args.parent = &area_;
  args.dock = ui::Dock::kTop;
  args.size = height;
  args.padding = kGroupPadding;
  args.visible = visible;
  groups_.push_back(std::make_unique<ui::GroupBox>());
  groups_.back()->Create(args);
  if (caption != kLanguageTextCount) captions_.push_back({groups_.back().get(), nullptr, caption});
  return *groups_.back();
}

ui::Panel& OptionsPage::AddPanel(ui::Control& parent, ui::Dock dock, int size) {
  ui::PanelArgs args;
  args.parent = &parent;
  args.dock = dock;
  args.size = size;
  panels_.push_back(std::make_unique<ui::Panel>());
  panels_.back()->Create(args);
  return *panels_.back();
}

// A control at the top of `parent` whose caption comes from the language.
template <typename Args, typename Captioned>
void OptionsPage::AddCaptioned(Captioned& control, ui::Control& parent, int height, OptionControl help,
                               Caption caption) {
  Args args;
  args.parent = &parent;
  args.dock = ui::Dock::kTop;
  args.size = height;
  control.Create(args);
  caption.control = &control;
  captions_.push_back(caption);
  ShowHelpOn(control, help);
}

void OptionsPage::AddLabel(ui::Label& label, ui::Control& parent, OptionControl help, Caption caption) {
  AddCaptioned<ui::LabelArgs>(label, parent, kLabelHeight, help, caption);
}

// Read-only boxes show what the program made of a setting: only copying
// gets through.
void OptionsPage::AddReadOnlyBox(ui::Edit& box, ui::Control& parent, ui::Dock dock, int size, bool centred) {
  ui::EditArgs args;
  args.parent = &parent;
  args.dock = dock;
  args.size = size;
  args.readOnly = true;
  args.copyOnly = true;
  args.centred = centred;
  args.backgroundColour = COLOR_BTNFACE;
  box.Create(args);
  ShowHelpOn(box, OptionControl::kResolvedBox);
}

void OptionsPage::AddCheckBox(ui::CheckBox& box, ui::Control& parent, OptionControl help, Caption caption) {
  AddCaptioned<ui::CheckBoxArgs>(box, parent, kCheckBoxHeight, help, caption);
}

// A digits-only box at the left of its row.
void OptionsPage::AddNumberBox(ui::Edit& box, ui::Control& row, OptionControl help, std::function<void()> onChange,
                               std::function<void()> onFocusLost) {
  ui::EditArgs args;
  args.parent = &row;
  args.dock = ui::Dock::kLeft;
  args.size = 45;
  args.digitsOnly = true;
  args.centred = true;
  args.backgroundColour = COLOR_WINDOW;
  args.onChange = std::move(onChange);
  args.onFocusLost = std::move(onFocusLost);
  box.Create(args);
  ShowHelpOn(box, help);
}

void OptionsPage::AddSwitch(SwitchControl& entry, ui::Control& parent) {
  AddCheckBox(entry.box, parent, entry.help, {nullptr, FindOptionBinding(entry.key), kLanguageTextCount});
  entry.box.onClick = [this, &entry] { OnSwitchClicked(entry); };
}

// Label, then a row of the edit and "...", then the resolved box.
void OptionsPage::AddPathRow(PathField field, ui::Control& parent) {
  const PathFieldInfo& info = kPathFields[field];
  PathControls& c = paths_[field];
  AddLabel(c.label, parent, info.label, {nullptr, FindOptionBinding(info.key), kLanguageTextCount});
  ui::PanelArgs row;
  row.parent = &parent;
  row.dock = ui::Dock::kTop;
  row.size = kRowHeight;
  c.row.Create(row);
  ui::ButtonArgs browse;
  browse.parent = &c.row;
  browse.dock = ui::Dock::kRight;
  browse.size = kBrowseWidth;
  browse.text = L"...";
  browse.onClick = [this, field] { OnBrowse(field); };
  c.browse.Create(browse);
  ShowHelpOn(c.browse, info.edit);
  ui::EditArgs edit;
  edit.parent = &c.row;
  edit.dock = ui::Dock::kFill;
  edit.backgroundColour = COLOR_WINDOW;
  edit.onChange = [this, field] { OnPathChanged(field); };
  c.edit.Create(edit);
  ShowHelpOn(c.edit, info.edit);
  AddReadOnlyBox(c.resolved, parent, ui::Dock::kTop, kResolvedHeight);
}

void OptionsPage::ShowHelpOn(ui::Control& control, OptionControl help) {
  control.onMouseEnter = [this, help] {
    if (host_.showHelp) host_.showHelp(HelpTopicOf(help));
  };
}

// --- the groups, top to bottom ---

void OptionsPage::BuildLocalization() {
  ui::GroupBox& group = AddGroup(149, ltLanguageGroup);
  // The list's window reaches down over its open list; a panel of the
  // closed box's height keeps that part from covering the rows below.
  ui::ComboBoxArgs list;
  list.parent = &AddPanel(group, ui::Dock::kTop, kRowHeight);
  list.dock = ui::Dock::kFill;
  list.onSelectionChanged = [this] { OnLanguageChosen(); };
  languageList_.Create(list);
  ShowHelpOn(languageList_, OptionControl::kLanguageList);

  ui::Panel& nameRow = AddPanel(group, ui::Dock::kTop, kRowHeight);
  AddReadOnlyBox(languageLcid_, nameRow, ui::Dock::kRight, 40, true);
  AddReadOnlyBox(languageName_, nameRow, ui::Dock::kFill, 0);
  ui::Panel& authorRow = AddPanel(group, ui::Dock::kTop, kRowHeight);
  AddReadOnlyBox(languageModified_, authorRow, ui::Dock::kRight, 80, true);
  AddReadOnlyBox(languageAuthor_, authorRow, ui::Dock::kFill, 0);
  for (ui::Edit* box : {&languageLcid_, &languageName_, &languageModified_, &languageAuthor_})
    ShowHelpOn(*box, OptionControl::kLanguageInfoBox);
  AddPathRow(pfLanguages, group);
}

void OptionsPage::BuildMain() {
  ui::GroupBox& group = AddGroup(299, ltMainGroup);
  for (PathField field : {pfCategories, pfFreePresets}) AddPathRow(field, AddPanel(group, ui::Dock::kTop, 60));
  AddSwitch(switches_[0], AddPanel(group, ui::Dock::kTop, 26));
  AddPathRow(pfJournal, AddPanel(group, ui::Dock::kTop, 60));
  AddLabel(journalKeepLabel_, group, OptionControl::kJournalKeepLabel,
           {nullptr, FindOptionBinding(L"JournalKeep"), kLanguageTextCount});
  AddNumberBox(journalKeep_, AddPanel(group, ui::Dock::kTop, kRowHeight), OptionControl::kJournalKeepEdit,
               [this] { OnJournalKeepChanged(); }, nullptr);
  AddSwitch(switches_[5], AddPanel(group, ui::Dock::kTop, 26));
}

void OptionsPage::BuildGui() {
  ui::GroupBox& group = AddGroup(99, ltGuiGroup);
  AddSwitch(switches_[1], group);
  AddCheckBox(savePosition_, group, OptionControl::kSavePosition,
              {nullptr, FindOptionBinding(L"GUIRectangle"), kLanguageTextCount});
  AddSwitch(switches_[2], group);
  AddSwitch(switches_[3], group);
}

void OptionsPage::BuildEditor() { AddPathRow(pfEditor, AddGroup(84, ltEditorGroup)); }

void OptionsPage::BuildProcesses() {
  ui::GroupBox& group = AddGroup(80, ltProcessesGroup);
  AddLabel(waitLabel_, group, OptionControl::kWaitLabel,
           {nullptr, FindOptionBinding(L"CloseProcessWait"), kLanguageTextCount});
  ui::Panel& row = AddPanel(group, ui::Dock::kTop, kRowHeight);
  AddNumberBox(
      wait_, row, OptionControl::kWaitEdit,
      [this] { Config().CloseProcessWait = NumberFromText(wait_.Text(), Config().CloseProcessWait); },
      [this] { OnWaitLeft(); });
  ui::LabelArgs ms;
  ms.parent = &row;
  ms.dock = ui::Dock::kLeft;
  ms.size = 65;
  ms.margins = {5, 2, 0, 2};
  ms.centreVertically = true;
  millisecondsLabel_.Create(ms);
  captions_.push_back({&millisecondsLabel_, nullptr, ltMilliseconds});
  ShowHelpOn(millisecondsLabel_, OptionControl::kMillisecondsLabel);
  AddSwitch(switches_[4], group);
}

// Kept for files that name them, never shown.
void OptionsPage::BuildHiddenGroups() {
  ui::GroupBox& dialogs = AddGroup(44, ltDialogsGroup, false);
  AddCheckBox(systemDialogs_, dialogs, OptionControl::kSystemDialogs, {nullptr, nullptr, ltSystemDialogs});
  systemDialogs_.SetChecked(true);
  systemDialogs_.SetEnabled(false);
  AddGroup(44, kLanguageTextCount, false);
}

void OptionsPage::BuildForbiddance() {
  ui::GroupBox& group = AddGroup(140, ltForbiddanceGroup);
  ui::Panel& columns = AddPanel(group, ui::Dock::kTop, 76);
  ui::Panel& left = AddPanel(columns, ui::Dock::kLeft, 108);
  ui::SplitterArgs splitter;
  splitter.parent = &columns;
  splitter.dock = ui::Dock::kLeft;
  splitter.size = 10;
  splitter.target = &left;
  columnSplitter_.Create(splitter);
  ui::Panel& right = AddPanel(columns, ui::Dock::kFill, 0);

  columnFont_ = ui::MakeFont({L"Microsoft Sans Serif", 10, RUSSIAN_CHARSET, FW_BOLD});
  for (auto [label, column, text] : {std::tuple{&preActionsLabel_, &left, L"[PreActions]"},
                                     std::tuple{&postActionsLabel_, &right, L"[PostActions]"}}) {
    ui::LabelArgs args;
    args.parent = column;
    args.dock = ui::Dock::kTop;
    args.size = kLabelHeight;
    args.text = text;
    label->Create(args);
    label->SetFont(columnFont_.get());
  }
  for (size_t i = 0; i < forbidden_.size(); ++i) {
    ui::Panel& column = i < forbidden_.size() / 2 ? left : right;
    AddCheckBox(forbidden_[i], column, OptionControl::kForbiddenActionBox, {nullptr, nullptr, kForbiddenCaptions[i]});
    forbidden_[i].onClick = [this] { OnForbiddenClicked(); };
  }
  AddLabel(forbiddenSectionsLabel_, group, OptionControl::kForbiddenSectionsLabel,
           {nullptr, FindOptionBinding(L"ForbiddenSections"), kLanguageTextCount});
  ui::EditArgs sections;
  sections.parent = &group;
  sections.dock = ui::Dock::kTop;
  sections.size = kRowHeight;
  sections.backgroundColour = COLOR_WINDOW;
  sections.onChange = [this] {
    StoreForbiddenSections(*app_.MainSettings, app_.State, forbiddenSections_.Text());
  };
  forbiddenSections_.Create(sections);
  ShowHelpOn(forbiddenSections_, OptionControl::kForbiddenSectionsEdit);
}

// --- filling ---

void OptionsPage::Fill(bool first, int windowHeight) {
  const TMainConfiguration config = Config();
  // Setting an edit's text runs its change action, which stores the text
  // again and marks the key.
  for (size_t i = 0; i < kPathFieldCount; ++i) paths_[i].edit.SetText(config.*kPathFields[i].setting);
  for (const wchar_t* key : kSwitchesClickedByFilling) FillSwitch(key);
  if (host_.setTopMost) host_.setTopMost(Config().TopMost);
  wait_.SetText(IntToStr(config.CloseProcessWait));
  journalKeep_.SetText(IntToStr(config.JournalKeep));
  FillSwitch(L"TerminateAfterWait");
  FillSwitch(L"ShowFreePresets");
  FillSwitch(L"KeepLayout");
  const ForbiddenBoxes ticked = ForbiddenBoxesOf(app_.MainSettings->Forbidden);
  for (size_t i = 0; i < forbidden_.size(); ++i) forbidden_[i].SetChecked(ticked[i]);
  forbiddenSections_.SetText(app_.MainSettings->Forbidden.GetSectionsText());
  MarkOptionsSetByFilling(*app_.MainSettings, app_.State);
  for (ui::CheckBox& box : forbidden_) box.SetEnabled(!app_.State.ForbiddenActionsOverridden);
  forbiddenSectionsLabel_.SetEnabled(!app_.State.ForbiddenSectionsOverridden);
  forbiddenSections_.SetEnabled(!app_.State.ForbiddenSectionsOverridden);
  if (first) area_.SetWheelStep(windowHeight / 20);
}

void OptionsPage::FillSwitch(const wchar_t* key) {
  const OptionBinding* row = FindOptionBinding(key);
  if (!row) return;
  SwitchBox(key).SetChecked(Config().*std::get<bool TMainConfiguration::*>(row->member));
}

ui::CheckBox& OptionsPage::SwitchBox(const wchar_t* key) {
  for (SwitchControl& entry : switches_)
    if (std::wstring_view(entry.key) == key) return entry.box;
  return switches_[0].box;
}

void OptionsPage::ApplyCaptions() {
  const TLanguage& language = app_.Language;
  for (const Caption& caption : captions_)
    caption.control->SetText(caption.row ? OptionLabel(language, *caption.row) : language.Text(caption.text));
  languageName_.SetText(language.Name);
  languageAuthor_.SetText(language.Author);
  languageModified_.SetText(language.Modified);
  FillLanguageList();
}

// The language files of the resolved folder, sorted, after the "not set"
// entry; a missing folder leaves only that entry.
void OptionsPage::FillLanguageList() {
  const TLanguageList list =
      BuildLanguageList(ListLanguageFiles(app_.Host.files(), Config().LanguagesDirectory), Config().Language,
                        OptionLabel(app_.Language, *FindOptionBinding(L"Language")));
  languageList_.Clear();
  for (const std::wstring& entry : list.Entries) languageList_.AddItem(entry);
  languageList_.Select(static_cast<int>(list.Selected));
  languageLcid_.SetText(list.Selected > 0 ? Config().LanguageLCID : std::wstring());
}

// --- actions ---

void OptionsPage::OnPathChanged(PathField field) {
  const PathFieldInfo& info = kPathFields[field];
  StoreOptionText(*app_.MainSettings, app_.Host, info.key, paths_[field].edit.Text());
  paths_[field].resolved.SetText(Config().*info.resolved);
}

void OptionsPage::OnBrowse(PathField field) {
  const PathFieldInfo& info = kPathFields[field];
  const OptionBinding* row = FindOptionBinding(info.key);
  PathControls& c = paths_[field];
  std::optional<std::wstring> chosen;
  if (info.folder) {
    // The languages folder counts as changed even when the dialog is cancelled.
    if (field == pfLanguages) app_.MainSettings->ChangedOptions[row->changed] = true;
    const std::wstring start = c.edit.Text().empty() ? app_.Host.programFolder : c.resolved.Text();
    chosen = browseFolder(Owner(), start);
  } else {
    chosen = pickEditor(Owner());
  }
  if (!chosen) return;
  c.edit.SetText(*chosen);
  if (!info.folder) {
    Config().ExternalEditor = Config().ExternalEditorSetting = *chosen;
    c.resolved.SetText(*chosen);
  }
}

HWND OptionsPage::Owner() const { return GetAncestor(area_.hwnd(), GA_ROOT); }

void OptionsPage::OnSwitchClicked(const SwitchControl& entry) {
  StoreOptionSwitch(*app_.MainSettings, entry.key, entry.box.IsChecked());
  const std::wstring_view key = entry.key;
  if (key == L"TopMost" && host_.setTopMost) host_.setTopMost(entry.box.IsChecked());
  if (key == L"ShowFreePresets" && host_.rereadAndShowOptions) host_.rereadAndShowOptions();
}

void OptionsPage::OnWaitLeft() {
  app_.MainSettings->ChangedOptions[coCloseProcessWait] = true;
  wait_.SetText(IntToStr(Config().CloseProcessWait));
}

// Marked only when the number differs, so filling the page writes nothing.
void OptionsPage::OnJournalKeepChanged() {
  const int32_t keep = NumberFromText(journalKeep_.Text(), Config().JournalKeep);
  if (keep == Config().JournalKeep) return;
  Config().JournalKeep = keep;
  app_.MainSettings->ChangedOptions[coJournalKeep] = true;
}

void OptionsPage::OnForbiddenClicked() {
  ForbiddenBoxes ticked{};
  for (size_t i = 0; i < forbidden_.size(); ++i) ticked[i] = forbidden_[i].IsChecked();
  StoreForbiddenMask(*app_.MainSettings, app_.State, ticked);
}

void OptionsPage::OnLanguageChosen() {
  const int index = languageList_.SelectedIndex();
  app_.MainSettings->ChangedOptions[coLanguage] = true;
  Config().Language = LanguageOfEntry(index, index < 0 ? std::wstring() : languageList_.ItemText(index));
  app_.Language = LoadLanguage(app_.Host.files(), Config(), Config().Language);
  if (host_.languageLoaded) host_.languageLoaded();
}

}  // namespace zv
