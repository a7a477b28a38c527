/*
 * Builds the options page from the table of option bindings, fills its controls from the main
 * configuration and stores what the user changes. Build has to run first: it creates the groups
 * and rows, ties each row's actions to its binding and collects in captions_ the controls whose
 * texts depend on the language. ApplyCaptions then writes those texts and the language list, and
 * Fill writes the values. Filling and typing share one path, since a text set by the program runs
 * the same change action as a keystroke. Effects outside the page go through the callbacks in
 * host_, which may be unset.
 */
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

// The page's groups, top to bottom: each as high as its rows, plus the
// space below them. The main group sets each folder and switch in a panel
// a little higher than the row.
struct GroupLayout {
  OptionGroup group;
  LanguageText caption;
  // Added to the sum of the row heights in BuildGroup, so it stays free under the last row.
  int bottomSpace;
  // Gives a row its own panel of `spacedHeight`, unless that height is 0.
  bool spaced;
};
constexpr GroupLayout kGroups[] = {
    {OptionGroup::kLanguage, ltLanguageGroup, 12, false}, {OptionGroup::kMain, ltMainGroup, 11, true},
    {OptionGroup::kGui, ltGuiGroup, 5, false},           {OptionGroup::kEditor, ltEditorGroup, 10, false},
    {OptionGroup::kProcesses, ltProcessesGroup, 5, false}, {OptionGroup::kForbiddance, ltForbiddanceGroup, 8, false},
};

// The height of a row of each kind, and of its panel in a spaced group (0: no panel).
struct RowLayout {
  OptionControlKind kind;
  int height;
  int spacedHeight;
};
// The heights have to match what the Add functions dock into a row. A folder takes 17 + 21 + 18 =
// 56, so its panel of 60 leaves 4 free; the action boxes need a label and three boxes, 17 + 3 * 19
// = 74, out of 76.
constexpr RowLayout kRowLayouts[] = {
    {OptionControlKind::kFolder, kLabelHeight + kRowHeight + kResolvedHeight, 60},
    {OptionControlKind::kFile, kLabelHeight + kRowHeight + kResolvedHeight, 60},
    {OptionControlKind::kSwitch, kCheckBoxHeight, 26},
    {OptionControlKind::kNumber, kLabelHeight + kRowHeight, 0},
    {OptionControlKind::kList, 3 * kRowHeight, 0},
    {OptionControlKind::kText, kLabelHeight + kRowHeight, 0},
    {OptionControlKind::kActionBoxes, 76, 0},
};

// A kind that the table lacks, such as kNone, gets the folder's layout, so the result is a valid
// reference for any kind.
const RowLayout& LayoutOf(OptionControlKind kind) {
  for (const RowLayout& layout : kRowLayouts)
    if (layout.kind == kind) return layout;
  return kRowLayouts[0];
}

// Captions of the six forbidden-action boxes, in mask order (the order the
// lists run): the [PostActions] column repeats the texts in reverse.
constexpr LanguageText kForbiddenCaptions[] = {ltInMainConfig, ltInCategory, ltInPreset,
                                               ltInPreset,     ltInCategory, ltInMainConfig};

}  // namespace

// The two dialogs are called through members, so another function put there takes effect at the
// next click on "...".
OptionsPage::OptionsPage(AppContext& app, OptionsPageHost host)
    : browseFolder(BrowseForFolder), pickEditor(PickProgramFile), app_(app), host_(std::move(host)) {}

void OptionsPage::Build(ui::Panel& page) {
  ui::ScrollAreaArgs area;
  area.parent = &page;
  area.dock = ui::Dock::kFill;
  area.padding = {4, 4, 4, 4};
  area_.Create(area);
  // Topic 0 goes to the bare area and to the read-only boxes, which belong to no help topic of a
  // row.
  ShowHelpOn(area_, 0);
  for (const GroupLayout& group : kGroups) {
    // The two hidden groups keep their place before the forbidden actions.
    if (group.group == OptionGroup::kForbiddance) BuildHiddenGroups();
    // Groups dock to the top one after another, so the order of kGroups is their order on the
    // page.
    BuildGroup(group.group, group.caption, group.bottomSpace, group.spaced);
  }
}

// --- building blocks ---

ui::GroupBox& OptionsPage::AddGroup(int height, LanguageText caption, bool visible) {
  ui::GroupBoxArgs args;
  args.parent = &area_;
  args.dock = ui::Dock::kTop;
  args.size = height;
  args.padding = kGroupPadding;
  args.visible = visible;
  // Held by pointer so that the box keeps its address when groups_ grows: captions_ and the child
  // controls refer to it.
  groups_.push_back(std::make_unique<ui::GroupBox>());
  groups_.back()->Create(args);
  // kLanguageTextCount stands for "no text"; such a group gets no entry in captions_, and
  // ApplyCaptions leaves it alone.
  if (caption != kLanguageTextCount) captions_.push_back({groups_.back().get(), {}, caption});
  return *groups_.back();
}

ui::Panel& OptionsPage::AddPanel(ui::Control& parent, ui::Dock dock, int size) {
  ui::PanelArgs args;
  args.parent = &parent;
  args.dock = dock;
  args.size = size;
  // On the heap for the same reason as the groups: callers keep the returned reference while
  // further panels are added.
  panels_.push_back(std::make_unique<ui::Panel>());
  panels_.back()->Create(args);
  return *panels_.back();
}

// A control at the top of `parent` whose caption comes from the language.
template <typename Args, typename Captioned>
void OptionsPage::AddCaptioned(Captioned& control, ui::Control& parent, int height, int help, Caption caption) {
  // Callers leave the caption's control null; it is filled in here. The control is created without
  // a text and stays blank until ApplyCaptions runs.
  Args args;
  args.parent = &parent;
  args.dock = ui::Dock::kTop;
  args.size = height;
  control.Create(args);
  caption.control = &control;
  captions_.push_back(caption);
  ShowHelpOn(control, help);
}

void OptionsPage::AddLabel(ui::Label& label, ui::Control& parent, const OptionBinding& row) {
  AddCaptioned<ui::LabelArgs>(label, parent, kLabelHeight, row.helpTopic, {nullptr, row.label, kLanguageTextCount});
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
  ShowHelpOn(box, 0);
}

void OptionsPage::AddCheckBox(ui::CheckBox& box, ui::Control& parent, int help, Caption caption) {
  AddCaptioned<ui::CheckBoxArgs>(box, parent, kCheckBoxHeight, help, caption);
}

// --- the groups and their rows, one function per kind ---

void OptionsPage::BuildGroup(OptionGroup group, LanguageText caption, int bottomSpace, bool spaced) {
  const std::vector<const OptionBinding*> rows = OptionRowsOf(group);
  // The height is summed before the box exists, because AddGroup needs it at creation. Two folders
  // and a switch in a spaced group add 60 + 60 + 26 = 146 to the padding and bottom space. The
  // second loop must choose panels by the same rule, or the rows would not fit the sum.
  int height = kGroupPadding.top + bottomSpace;
  for (const OptionBinding* row : rows) {
    const RowLayout& layout = LayoutOf(row->control);
    height += spaced && layout.spacedHeight ? layout.spacedHeight : layout.height;
  }
  ui::GroupBox& box = AddGroup(height, caption);
  for (const OptionBinding* row : rows) {
    const int panel = spaced ? LayoutOf(row->control).spacedHeight : 0;
    AddRow(*row, panel ? static_cast<ui::Control&>(AddPanel(box, ui::Dock::kTop, panel)) : box);
  }
}

void OptionsPage::AddRow(const OptionBinding& row, ui::Control& parent) {
  // A new control kind needs a case here, one in FillRow and an entry in kRowLayouts.
  switch (row.control) {
    case OptionControlKind::kFolder:
    case OptionControlKind::kFile: return AddPathRow(row, parent);
    case OptionControlKind::kSwitch: return AddSwitch(row, parent);
    case OptionControlKind::kNumber: return AddNumberRow(row, parent);
    case OptionControlKind::kList: return AddLanguageList(row, parent);
    case OptionControlKind::kText: return AddTextRow(row, parent);
    case OptionControlKind::kActionBoxes: return AddActionBoxes(row, parent);
    case OptionControlKind::kNone: return;
  }
}

void OptionsPage::AddSwitch(const OptionBinding& row, ui::Control& parent) {
  ui::CheckBox& box = Row(row.id).box;
  AddCheckBox(box, parent, row.helpTopic, {nullptr, row.label, kLanguageTextCount});
  // The action keeps a reference to the binding, not to the caller's list of pointers, which is
  // gone after BuildGroup. The binding itself has to outlive the control; the other rows' actions
  // rely on this too.
  box.onClick = [this, &row] { OnSwitchClicked(row); };
}

// Label, then a row of the edit and "...", then the resolved box.
void OptionsPage::AddPathRow(const OptionBinding& row, ui::Control& parent) {
  RowControls& c = Row(row.id);
  AddLabel(c.label, parent, row);
  c.row.Create(ui::DockedIn<ui::PanelArgs>(parent, ui::Dock::kTop, kRowHeight));
  // The button is docked before the edit, so that the edit, which fills its parent, gets the width
  // that is left.
  ui::ButtonArgs browse;
  browse.parent = &c.row;
  browse.dock = ui::Dock::kRight;
  browse.size = kBrowseWidth;
  browse.text = L"...";
  browse.onClick = [this, &row] { OnBrowse(row); };
  c.browse.Create(browse);
  ShowHelpOn(c.browse, row.helpTopic);
  ui::EditArgs edit;
  edit.parent = &c.row;
  edit.dock = ui::Dock::kFill;
  edit.backgroundColour = COLOR_WINDOW;
  edit.onChange = [this, &row] { OnPathChanged(row); };
  c.edit.Create(edit);
  ShowHelpOn(c.edit, row.helpTopic);
  AddReadOnlyBox(c.resolved, parent, ui::Dock::kTop, kResolvedHeight);
}

// Label, then a digits-only box at the left of its row and its unit.
void OptionsPage::AddNumberRow(const OptionBinding& row, ui::Control& parent) {
  RowControls& c = Row(row.id);
  AddLabel(c.label, parent, row);
  ui::Panel& line = AddPanel(parent, ui::Dock::kTop, kRowHeight);
  ui::EditArgs args;
  args.parent = &line;
  args.dock = ui::Dock::kLeft;
  args.size = 45;
  args.digitsOnly = true;
  args.centred = true;
  args.backgroundColour = COLOR_WINDOW;
  // Stores at each change, so the configuration follows the typing and there is no separate step
  // that accepts the page.
  args.onChange = [this, &row] { StoreOptionNumber(*app_.MainSettings, row.id, Row(row.id).edit.Text()); };
  if (row.hook == OptionHook::kMarkWhenLeft)
    args.onFocusLost = [this, &row] { Row(row.id).edit.SetText(LeaveOptionNumber(*app_.MainSettings, row.id)); };
  c.edit.Create(args);
  ShowHelpOn(c.edit, row.helpTopic);
  // A binding without a unit key ends here and has only the box in its line.
  if (!row.unit.section) return;
  ui::LabelArgs unit;
  unit.parent = &line;
  unit.dock = ui::Dock::kLeft;
  unit.size = 65;
  unit.margins = {5, 2, 0, 2};
  unit.centreVertically = true;
  c.unit.Create(unit);
  captions_.push_back({&c.unit, row.unit, kLanguageTextCount});
  ShowHelpOn(c.unit, row.helpTopic);
}

// The list's window reaches down over its open list; a panel of the closed
// box's height keeps that part from covering the rows below. Two rows of
// read-only boxes tell about the language file.
void OptionsPage::AddLanguageList(const OptionBinding& row, ui::Control& parent) {
  // The three panels made here, one for the list and two for the read-only boxes, add up to the 3
  // * kRowHeight = 63 of the row's layout.
  ui::ComboBoxArgs list;
  list.parent = &AddPanel(parent, ui::Dock::kTop, kRowHeight);
  list.dock = ui::Dock::kFill;
  list.onSelectionChanged = [this, &row] { OnLanguageChosen(row); };
  languageList_.Create(list);
  ShowHelpOn(languageList_, row.helpTopic);

  ui::Panel& nameRow = AddPanel(parent, ui::Dock::kTop, kRowHeight);
  // The right-hand box comes first in both rows, as the filling one takes the remaining width.
  AddReadOnlyBox(languageLcid_, nameRow, ui::Dock::kRight, 40, true);
  AddReadOnlyBox(languageName_, nameRow, ui::Dock::kFill, 0);
  ui::Panel& authorRow = AddPanel(parent, ui::Dock::kTop, kRowHeight);
  AddReadOnlyBox(languageModified_, authorRow, ui::Dock::kRight, 80, true);
  AddReadOnlyBox(languageAuthor_, authorRow, ui::Dock::kFill, 0);
}

void OptionsPage::AddTextRow(const OptionBinding& row, ui::Control& parent) {
  RowControls& c = Row(row.id);
  AddLabel(c.label, parent, row);
  auto args = ui::DockedIn<ui::EditArgs>(parent, ui::Dock::kTop, kRowHeight);
  args.backgroundColour = COLOR_WINDOW;
  args.onChange = [this, &row] { OnTextChanged(row); };
  c.edit.Create(args);
  ShowHelpOn(c.edit, row.helpTopic);
}

// Two columns, [PreActions] and [PostActions], of three boxes each, with a
// splitter between them.
void OptionsPage::AddActionBoxes(const OptionBinding& row, ui::Control& parent) {
  // The left column, the splitter and the right column must be created in this order: the splitter
  // docks against the column it resizes, and the right column fills the rest.
  ui::Panel& columns = AddPanel(parent, ui::Dock::kTop, LayoutOf(row.control).height);
  ui::Panel& left = AddPanel(columns, ui::Dock::kLeft, 108);
  ui::SplitterArgs splitter;
  splitter.parent = &columns;
  splitter.dock = ui::Dock::kLeft;
  splitter.size = 10;
  splitter.target = &left;
  columnSplitter_.Create(splitter);
  ui::Panel& right = AddPanel(columns, ui::Dock::kFill, 0);

  for (auto [label, column, text] : {std::tuple{&preActionsLabel_, &left, L"[PreActions]"},
                                     std::tuple{&postActionsLabel_, &right, L"[PostActions]"}}) {
    ui::LabelArgs args;
    args.parent = column;
    args.dock = ui::Dock::kTop;
    args.size = kLabelHeight;
    // Section names are the same in each language, so these labels get their text here and stay
    // out of captions_.
    args.text = text;
    label->Create(args);
    label->SetOwnFont({L"Microsoft Sans Serif", 10, RUSSIAN_CHARSET, FW_BOLD});
  }
  // The first half of the boxes goes left, the second right: 0 to 2 under [PreActions], 3 to 5
  // under [PostActions]. Box 3 is thus the top one on the right, with the caption ltInPreset.
  for (size_t i = 0; i < forbidden_.size(); ++i) {
    ui::Panel& column = i < forbidden_.size() / 2 ? left : right;
    AddCheckBox(forbidden_[i], column, row.helpTopic, {nullptr, {}, kForbiddenCaptions[i]});
    forbidden_[i].onClick = [this] { OnForbiddenClicked(); };
  }
}

void OptionsPage::ShowHelpOn(ui::Control& control, int topic) {
  // The callback is looked up when the mouse enters, not when the page is built, and an unset one
  // is skipped.
  control.onMouseEnter = [this, topic] {
    if (host_.showHelp) host_.showHelp(topic);
  };
}

// Kept for files that name them, never shown.
void OptionsPage::BuildHiddenGroups() {
  ui::GroupBox& dialogs = AddGroup(44, ltDialogsGroup, false);
  // It shares the terminate box's help, as it always did.
  AddCheckBox(systemDialogs_, dialogs, Binding(Option::kTerminateAfterWait).helpTopic,
              {nullptr, {}, ltSystemDialogs});
  systemDialogs_.SetChecked(true);
  systemDialogs_.SetEnabled(false);
  AddGroup(44, kLanguageTextCount, false);
}

// --- filling ---

void OptionsPage::Fill(bool first, int windowHeight) {
  // A copy, because filling a box runs its change action, which writes to the live configuration
  // while later rows are still to be read.
  const TMainConfiguration config = Config();
  for (const OptionBinding& row : OptionBindings()) FillRow(row, config);
  // Follows the loop, since the change actions that it sets off mark keys as well.
  MarkOptionsSetByFilling(*app_.MainSettings, app_.State);
  // The wheel step is a twentieth of the window's height, rounded down, and is set at the first
  // filling only: a height of 610 gives 30.
  if (first) area_.SetWheelStep(windowHeight / 20);
}

// Setting an edit's text runs its change action, which stores the text
// again and marks the key.
void OptionsPage::FillRow(const OptionBinding& row, const TMainConfiguration& config) {
  RowControls& c = Row(row.id);
  switch (row.control) {
    case OptionControlKind::kFolder:
    case OptionControlKind::kFile:
    case OptionControlKind::kNumber: c.edit.SetText(OptionText(row, config)); break;
    case OptionControlKind::kSwitch:
      // A switch whose binding holds no bool member is left as it is.
      if (const auto* member = std::get_if<bool TMainConfiguration::*>(&row.member)) {
        c.box.SetChecked(config.*(*member));
        // Filling passes the setting on to the window, as a click does in OnSwitchClicked.
        if (row.hook == OptionHook::kStayOnTop && host_.setTopMost) host_.setTopMost(config.*(*member));
      }
      break;
    case OptionControlKind::kActionBoxes: {
      // Read from the forbidden lists, not from `config`. When the actions are overridden the
      // boxes still show the state in force, but cannot be clicked.
      const ForbiddenBoxes ticked = ForbiddenBoxesOf(app_.MainSettings->Forbidden);
      for (size_t i = 0; i < forbidden_.size(); ++i) {
        forbidden_[i].SetChecked(ticked[i]);
        forbidden_[i].SetEnabled(!app_.State.ForbiddenActionsOverridden);
      }
      break;
    }
    case OptionControlKind::kText:
      // The text is set before the edit is disabled or enabled; an overridden list therefore stays
      // readable, with its label greyed along with it.
      c.edit.SetText(app_.MainSettings->Forbidden.GetSectionsText());
      c.label.SetEnabled(!app_.State.ForbiddenSectionsOverridden);
      c.edit.SetEnabled(!app_.State.ForbiddenSectionsOverridden);
      break;
    // The language list is filled by ApplyCaptions, since its "not set" entry is itself a text of
    // the language.
    case OptionControlKind::kList:
    case OptionControlKind::kNone: break;
  }
}

void OptionsPage::ApplyCaptions() {
  const TLanguage& language = app_.Language;
  // A caption has one of two sources: a key with a section is looked up by that key, and one
  // without falls back to the numbered text. This has to run again after app_.Language is
  // replaced, or the page keeps the old texts.
  for (const Caption& caption : captions_)
    caption.control->SetText(caption.key.section ? LanguageKeyText(language, caption.key)
                                                 : language.Text(caption.text));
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
                        OptionLabel(app_.Language, Binding(Option::kLanguage)));
  languageList_.Clear();
  for (const std::wstring& entry : list.Entries) languageList_.AddItem(entry);
  languageList_.Select(static_cast<int>(list.Selected));
  // Entry 0 is "not set", for which the box stays empty; with any later entry selected it shows
  // the configured LCID.
  languageLcid_.SetText(list.Selected > 0 ? Config().LanguageLCID : std::wstring());
}

// --- actions ---

void OptionsPage::OnPathChanged(const OptionBinding& row) {
  // Storing comes first, so that the resolved box is filled from the configuration as it stands
  // after the change.
  StoreOptionText(*app_.MainSettings, app_.Host, row.id, Row(row.id).edit.Text());
  Row(row.id).resolved.SetText(Config().*row.shown);
}

void OptionsPage::OnBrowse(const OptionBinding& row) {
  RowControls& c = Row(row.id);
  const bool folder = row.control == OptionControlKind::kFolder;
  std::optional<std::wstring> chosen;
  if (folder) {
    // Marked before the dialog opens, so the option counts as marked even when the user cancels.
    if (row.hook == OptionHook::kMarkWhenBrowsed) MarkOption(*app_.MainSettings, row.id);
    // With an empty edit the browser starts at the program's folder, otherwise at the resolved
    // path, as the edit may hold a text that is not a full path.
    const std::wstring start = c.edit.Text().empty() ? app_.Host.programFolder : c.resolved.Text();
    chosen = browseFolder(Owner(), start);
  } else {
    chosen = pickEditor(Owner());
  }
  if (!chosen) return;
  // This runs OnPathChanged, which stores the text and shows the resolved path; a folder needs no
  // more. For a program the assignments below must come after it, or the resolved value would
  // replace the chosen one.
  c.edit.SetText(*chosen);
  if (folder) return;
  // A chosen program is used as it is, not resolved.
  Config().*std::get<std::wstring TMainConfiguration::*>(row.member) = *chosen;
  Config().*row.shown = *chosen;
  c.resolved.SetText(*chosen);
}

// The dialogs get the top-level window as owner, because the scroll area is only a child window.
HWND OptionsPage::Owner() const { return GetAncestor(area_.hwnd(), GA_ROOT); }

void OptionsPage::OnSwitchClicked(const OptionBinding& row) {
  const bool ticked = Row(row.id).box.IsChecked();
  // Stored before the host is called, so that a reread started from here finds the new value in
  // the configuration.
  StoreOptionSwitch(*app_.MainSettings, row.id, ticked);
  if (row.hook == OptionHook::kStayOnTop && host_.setTopMost) host_.setTopMost(ticked);
  if (row.hook == OptionHook::kRereadCatalogue && host_.rereadAndShowOptions) host_.rereadAndShowOptions();
}

void OptionsPage::OnTextChanged(const OptionBinding& row) {
  const std::wstring text = Row(row.id).edit.Text();
  // The forbidden sections are kept as lists of their own and not as a text member, so they take
  // another way into the settings.
  if (row.hook == OptionHook::kForbiddenLists)
    StoreForbiddenSections(*app_.MainSettings, app_.State, text);
  else
    StoreOptionText(*app_.MainSettings, app_.Host, row.id, text);
}

void OptionsPage::OnForbiddenClicked() {
  ForbiddenBoxes ticked{};
  // One click stores the state of all the boxes, so the mask is rebuilt as a whole. The indexes
  // must stay those of kForbiddenCaptions and of the filling in FillRow.
  for (size_t i = 0; i < forbidden_.size(); ++i) ticked[i] = forbidden_[i].IsChecked();
  StoreForbiddenMask(*app_.MainSettings, app_.State, ticked);
}

void OptionsPage::OnLanguageChosen(const OptionBinding& row) {
  // Without a selection the index is negative; no item text is asked for then and an empty one is
  // passed on.
  const int index = languageList_.SelectedIndex();
  MarkOption(*app_.MainSettings, row.id);
  Config().*std::get<std::wstring TMainConfiguration::*>(row.member) =
      LanguageOfEntry(index, index < 0 ? std::wstring() : languageList_.ItemText(index));
  // The choice has to be in the configuration by now, as the loader reads the language from there.
  // The host hears of it last, when app_.Language already holds the new texts.
  app_.Language = LoadLanguage(app_.Host.files(), Config(), Config().Language);
  if (host_.languageLoaded) host_.languageLoaded();
}

}  // namespace zv
