#include "ui/CatalogueFind.h"

#include <algorithm>
#include <utility>

namespace zv {

namespace {
constexpr int kBoxHeight = 22;
constexpr int kBoxGap = 3;
}  // namespace

void CatalogueFind::Build(ui::Control& page) {
  auto box = ui::DockedIn<ui::EditArgs>(page, ui::Dock::kTop, kBoxHeight);
  box.margins.bottom = kBoxGap;
  box.onChange = [this] { Search(); };
  // Ready before the first key.
  box.onFocus = [this] { SearchTexts(); };
  box_.Create(box);
}

void CatalogueFind::ApplyCaptions() { box_.SetCueBanner(app_.Language.Text(ltFindCue)); }

void CatalogueFind::Forget() {
  groups_.clear();
  presets_.clear();
  searchTexts_.clear();
  shownPresets_.clear();
}

void CatalogueFind::Refilled() {
  Forget();
  const std::vector<CatalogueTree::PresetNode>& nodes = catalogue_.PresetNodes();
  for (const CatalogueTree::PresetNode& preset : nodes)
    presets_.push_back({preset.records, preset.text, preset.location, preset.node});
  // The presets come root by root.
  size_t next = 0;
  for (HTREEITEM root = tree_.FirstRoot(); root; root = tree_.NextSibling(root)) {
    Group group{tree_.Data(root), tree_.NodeText(root), next, 0, tree_.IsExpanded(root), root, {}};
    while (next < nodes.size() && nodes[next].parent == root) group.shown.push_back(next++ - group.first);
    group.count = group.shown.size();
    groups_.push_back(std::move(group));
  }
  shownWords_.clear();
  Search();
}

HTREEITEM CatalogueFind::ShownNode(const std::wstring& file) const {
  for (const Preset& preset : presets_)
    if (preset.location.file == file) return preset.node;
  return nullptr;
}

std::vector<TPresetLocation> CatalogueFind::PresetLocations() const {
  std::vector<TPresetLocation> locations;
  locations.reserve(presets_.size());
  for (const Preset& preset : presets_) locations.push_back(preset.location);
  return locations;
}

void CatalogueFind::SetMarked(size_t preset, bool marked) {
  // Setting a tree item's state costs a search through all items under Wine.
  if (preset >= presets_.size() || presets_[preset].marked == marked) return;
  presets_[preset].marked = marked;
  tree_.SetMarked(presets_[preset].node, marked);
}

const std::vector<TSearchGroup>& CatalogueFind::SearchTexts() {
  if (!searchTexts_.empty() || groups_.empty()) return searchTexts_;
  for (const Group& group : groups_) {
    TSearchGroup& texts = searchTexts_.emplace_back();
    for (size_t i = group.first; i < group.first + group.count; ++i) {
      const auto* records = reinterpret_cast<const CatalogueTree::Node*>(presets_[i].records);
      texts.push_back(PresetSearchText(*records->preset));
    }
  }
  return searchTexts_;
}

void CatalogueFind::Search() {
  std::vector<std::wstring> words = SearchWords(box_.Text());
  if (words == shownWords_) return;
  if (shownWords_.empty()) RememberTreeBeforeSearch();
  const bool search = !words.empty();
  shownWords_ = std::move(words);
  std::vector<std::vector<size_t>> shown = FilterCatalogue(SearchTexts(), shownWords_);
  // Most keys of a long word keep the same matches: the tree stays as it is.
  if (search && !shownPresets_.empty() && shown == shownPresets_) return;
  shownPresets_ = search ? std::move(shown) : std::vector<std::vector<size_t>>{};
  ShowPresets(search ? shownPresets_ : shown, search);
}

// What the whole tree gives back when the search ends.
void CatalogueFind::RememberTreeBeforeSearch() {
  selectedBefore_ = tree_.Data(tree_.Selected());
  for (Group& group : groups_) group.expanded = group.head && tree_.IsExpanded(group.head);
}

// Wine's tree searches all its nodes for every node a message names, and
// measures the text of every row that comes into view. So groups whose
// presets stay keep their nodes; when most change, the tree is emptied and
// made again with the groups first, which are then found at once; and
// groups past the rows the tree shows are expanded from a timer.
void CatalogueFind::ShowPresets(const std::vector<std::vector<size_t>>& shown, bool search) {
  const LPARAM selected = tree_.Data(tree_.Selected());
  // The tree's own notices of the nodes it loses and gains reach no one;
  // the host hears of the outcome once.
  auto notify = std::exchange(tree_.onSelectionChanged, nullptr);
  tree_.SetRedraw(false);
  tree_.Remove(tree_.GreyNode());
  const std::vector<bool> keep = GroupsToKeep(shown, search);
  if (std::none_of(keep.begin(), keep.end(), [](bool kept) { return kept; })) {
    // One message instead of one per group.
    tree_.Clear();
    for (Group& group : groups_) ForgetNodes(group);
  }
  std::vector<Group*> added;
  HTREEITEM previous = TVI_FIRST;
  for (size_t g = 0; g < groups_.size(); ++g) {
    Group& group = groups_[g];
    if (group.head && !keep[g]) HideGroup(group);
    if (search && shown[g].empty()) continue;
    if (!group.head) {
      group.head = tree_.AddNode(nullptr, group.text, group.records, true, previous);
      group.shown = shown[g];
      added.push_back(&group);
    }
    previous = group.head;
  }
  for (Group* group : added) AddPresets(*group);
  // A search that matched nothing leaves no selection to keep.
  const LPARAM keptSelection = selected || search ? selected : selectedBefore_;
  HTREEITEM toSelect = ShownNodeOf(keptSelection);
  HTREEITEM firstMatch = FirstShownPreset();
  if (search && !firstMatch) ShowNothingMatches();
  if (search && (!toSelect || tree_.IsBold(toSelect))) toSelect = firstMatch;
  std::vector<HTREEITEM> later = OpenGroups(search);
  // Opening a group may have scrolled the tree (Wine's does): the rows start
  // from the top, and then the selection is brought into view.
  tree_.ScrollToTop();
  tree_.Select(toSelect);
  tree_.SetRedraw(true);
  tree_.ExpandLater(std::move(later));
  tree_.onSelectionChanged = std::move(notify);
  if (host_.selectionChanged) host_.selectionChanged(tree_.Data(toSelect) != selected);
}

// Which shown groups stay as they are: the same presets in the same order
// (a search shows no group without matches, an empty category included).
// Removing a node searches all nodes, and so does adding one below a group
// added after the rest: past a small change, none stay and the tree is
// made again from empty.
std::vector<bool> CatalogueFind::GroupsToKeep(const std::vector<std::vector<size_t>>& shown, bool search) const {
  std::vector<bool> keep(groups_.size());
  size_t keptRows = 0, changedRows = 0;
  for (size_t g = 0; g < groups_.size(); ++g) {
    const Group& group = groups_[g];
    keep[g] = group.head && group.shown == shown[g] && !(search && shown[g].empty());
    if (keep[g]) {
      keptRows += shown[g].size();
    } else {
      changedRows += group.shown.size() + shown[g].size();
    }
  }
  if (changedRows > keptRows / 4) keep.assign(groups_.size(), false);
  return keep;
}

void CatalogueFind::AddPresets(const Group& group) {
  for (size_t index : group.shown) {
    Preset& preset = presets_[group.first + index];
    preset.node = tree_.AddNode(group.head, preset.text, preset.records);
    if (preset.marked) tree_.SetMarked(preset.node, true);
  }
}

void CatalogueFind::HideGroup(Group& group) {
  tree_.Remove(group.head);
  ForgetNodes(group);
}

void CatalogueFind::ForgetNodes(Group& group) {
  group.head = nullptr;
  for (size_t index : group.shown) presets_[group.first + index].node = nullptr;
  group.shown.clear();
}

// Collapses the groups the whole tree shows closed, expands at once the
// groups to open that fill the rows the tree shows, and gives back the rest.
std::vector<HTREEITEM> CatalogueFind::OpenGroups(bool search) {
  // From the last group up, so that each collapse leaves the fewest rows
  // below it to place again.
  for (auto group = groups_.rbegin(); group != groups_.rend(); ++group)
    if (group->head && !search && !group->expanded) tree_.Collapse(group->head);
  std::vector<HTREEITEM> later;
  const size_t rowsShown = tree_.VisibleRows();
  size_t rows = 0;
  for (const Group& group : groups_) {
    if (!group.head || !(search || group.expanded) || tree_.IsExpanded(group.head)) continue;
    if (rows <= rowsShown) {
      tree_.Expand(group.head);
      rows += group.shown.size();
    } else {
      later.push_back(group.head);
    }
  }
  return later;
}

HTREEITEM CatalogueFind::ShownNodeOf(LPARAM records) const {
  if (!records) return nullptr;
  for (const Group& group : groups_)
    if (group.records == records) return group.head;
  for (const Preset& preset : presets_)
    if (preset.records == records) return preset.node;
  return nullptr;
}

HTREEITEM CatalogueFind::FirstShownPreset() const {
  for (const Group& group : groups_)
    if (group.head && !group.shown.empty()) return presets_[group.first + group.shown.front()].node;
  return nullptr;
}

// A note without records, which the tree never selects.
void CatalogueFind::ShowNothingMatches() {
  tree_.SetGreyNode(tree_.AddNode(nullptr, app_.Language.Text(ltFindNothing), 0));
}

bool CatalogueFind::OnKeyDown(UINT vk) {
  const bool control = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
  if (vk == 'F' && control) {
    FocusBox();
    return true;
  }
  if (!HasFocus()) return false;
  // Esc in an empty box ends the program, as everywhere else.
  if (vk == VK_ESCAPE && !box_.Text().empty()) {
    box_.SetText(L"");
    tree_.Focus();
    return true;
  }
  if (vk == VK_DOWN) {
    tree_.Focus();
    return true;
  }
  return false;
}

void CatalogueFind::FocusBox() {
  if (host_.showPresetsPage) host_.showPresetsPage();
  box_.Focus();
  SendMessageW(box_.hwnd(), EM_SETSEL, 0, -1);
}

bool CatalogueFind::OnTreeChar(wchar_t c) {
  if (c < L' ' || c == 0x7F) return false;
  box_.Focus();
  const LPARAM end = GetWindowTextLengthW(box_.hwnd());
  SendMessageW(box_.hwnd(), EM_SETSEL, end, end);
  SendMessageW(box_.hwnd(), WM_CHAR, c, 0);
  return true;
}

}  // namespace zv
