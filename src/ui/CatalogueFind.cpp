#include "ui/CatalogueFind.h"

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
    Group group{tree_.Data(root), tree_.NodeText(root), next, 0, tree_.IsExpanded(root)};
    while (next < nodes.size() && nodes[next].parent == root) ++next;
    group.count = next - group.first;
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
  HTREEITEM root = tree_.FirstRoot();
  for (Group& group : groups_) {
    group.expanded = root && tree_.IsExpanded(root);
    if (root) root = tree_.NextSibling(root);
  }
}

void CatalogueFind::ShowPresets(const std::vector<std::vector<size_t>>& shown, bool search) {
  const LPARAM selected = tree_.Data(tree_.Selected());
  // The tree's own notices of the nodes it loses and gains reach no one;
  // the host hears of the outcome once.
  auto notify = std::exchange(tree_.onSelectionChanged, nullptr);
  tree_.SetRedraw(false);
  tree_.Clear();
  for (Preset& preset : presets_) preset.node = nullptr;
  // A search that matched nothing leaves no selection to keep.
  const LPARAM keep = selected || search ? selected : selectedBefore_;
  HTREEITEM toSelect = nullptr;
  HTREEITEM firstMatch = nullptr;
  for (size_t g = 0; g < groups_.size(); ++g) {
    if (search && shown[g].empty()) continue;
    HTREEITEM head = AddGroup(groups_[g], shown[g], keep, toSelect);
    if (search) {
      tree_.Expand(head);
      if (!firstMatch) firstMatch = tree_.FirstChild(head);
    } else if (groups_[g].expanded) {
      tree_.Expand(head);
    }
  }
  if (search && !firstMatch) ShowNothingMatches();
  if (search && (!toSelect || tree_.IsBold(toSelect))) toSelect = firstMatch;
  tree_.Select(toSelect);
  tree_.SetRedraw(true);
  tree_.onSelectionChanged = std::move(notify);
  if (host_.selectionChanged) host_.selectionChanged(tree_.Data(toSelect) != selected);
}

// `selectedNode` becomes the node of `selected` when it is added.
HTREEITEM CatalogueFind::AddGroup(const Group& group, const std::vector<size_t>& shown, LPARAM selected,
                                  HTREEITEM& selectedNode) {
  HTREEITEM head = tree_.AddNode(nullptr, group.text, group.records, true);
  if (group.records == selected) selectedNode = head;
  for (size_t index : shown) {
    Preset& preset = presets_[group.first + index];
    preset.node = tree_.AddNode(head, preset.text, preset.records);
    if (preset.marked) tree_.SetMarked(preset.node, true);
    if (preset.records == selected) selectedNode = preset.node;
  }
  return head;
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
