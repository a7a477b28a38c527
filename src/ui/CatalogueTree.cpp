/*
 * Fills a tree view with categories and their presets and ties each item to the records behind it.
 * Fill empties the tree, adds the free presets and then a root per category folder, and finally
 * opens one root and selects the last used preset. Each item's data points to a Node owned by
 * nodes_, through which Kind and Location find the records again.
 */
#include "ui/CatalogueTree.h"

#include "config/Catalogue.h"

namespace zv {

namespace {
constexpr int kTreeIndent = 12;
}

void CatalogueTree::Clear() {
  tree_.Clear();
  // Only now: deleting a selected node notifies while its records are read.
  nodes_.clear();
  presetNodes_.clear();
}

HTREEITEM CatalogueTree::AddNode(HTREEITEM parent, const std::wstring& text, Node node, bool bold) {
  // Held by pointer so that a Node keeps its address when the vector grows; the tree item stores
  // that address until Clear.
  nodes_.push_back(std::make_unique<Node>(std::move(node)));
  return tree_.AddNode(parent, text, reinterpret_cast<LPARAM>(nodes_.back().get()), bold);
}

void CatalogueTree::AddPresetNode(HTREEITEM parent, const std::wstring& categoryFolder,
                                  std::shared_ptr<TCategoryInfo> category, std::shared_ptr<TPresetInfo> preset) {
  // Location and text are taken first, since building the Node moves the preset away.
  TPresetLocation location{categoryFolder, preset->FilePath};
  const std::wstring text = preset->Configuration.Name;
  HTREEITEM node = AddNode(parent, text, Node{std::move(category), std::move(preset)}, false);
  presetNodes_.push_back({node, parent, reinterpret_cast<LPARAM>(nodes_.back().get()), text, std::move(location)});
}

void CatalogueTree::Fill(const TCatalogueLists& lists, const std::wstring& freePresetsTitle) {
  tree_.SetRedraw(false);
  Clear();
  tree_.SetIndent(kTreeIndent);
  AddFreePresets(lists, freePresetsTitle);
  HTREEITEM lastCategory = nullptr;
  HTREEITEM lastPreset = nullptr;
  for (const std::wstring& folder : lists.CategoryFolders) {
    const AddedCategory added = AddCategory(folder);
    if (added.isLastCategory) {
      lastCategory = added.node;
      lastPreset = added.lastPreset;
    }
  }
  // Without a matching category the first root opens, and lastPreset stays null.
  HTREEITEM toOpen = lastCategory ? lastCategory : tree_.FirstRoot();
  if (toOpen) tree_.Expand(toOpen);
  tree_.SetRedraw(true);
  tree_.Select(lastPreset);
}

HTREEITEM CatalogueTree::AddFreePresets(const TCatalogueLists& lists, const std::wstring& title) {
  if (!app_.MainSettings->Configuration.ShowFreePresets || lists.FreePresetFiles.empty()) return nullptr;
  auto record = NewFreePresetCategory(app_.Host, *app_.MainSettings);
  HTREEITEM node = AddNode(nullptr, title, Node{record, nullptr}, true);
  for (const std::wstring& path : lists.FreePresetFiles) {
    // The empty folder marks a free preset; Location gives back the same for it.
    AddPresetNode(node, L"", record, LoadPreset(app_.Host, path, record));
  }
  return node;
}

CatalogueTree::AddedCategory CatalogueTree::AddCategory(const std::wstring& folder) {
  auto category = LoadCategory(app_.Host, folder, app_.MainSettings);
  AddedCategory added;
  added.node = AddNode(nullptr, category->Configuration.Name, Node{category, nullptr}, true);
  added.isLastCategory = category->FolderName == app_.MainSettings->Configuration.LastCategory;
  for (auto& preset : ListPresetFiles(app_.Host, category)) {
    // Compared before the next line moves the preset away.
    const bool isLastPreset = added.isLastCategory && preset->FileName == category->Configuration.LastPreset;
    AddPresetNode(added.node, category->FolderPath, category, std::move(preset));
    // The last entry is the one AddPresetNode has just added.
    if (isLastPreset) added.lastPreset = presetNodes_.back().node;
  }
  return added;
}

NodeKind CatalogueTree::Kind(HTREEITEM node, const std::wstring& freePresetsTitle) const {
  // A node without records (a note the tree shows) is none.
  return ClassifyNode(Records(node) != nullptr, tree_.IsBold(node), tree_.NodeText(node), freePresetsTitle);
}

TPresetLocation CatalogueTree::Location(HTREEITEM presetNode, const std::wstring& freePresetsTitle) const {
  const Node* records = Records(presetNode);
  if (!records || !records->preset) return {};
  // The parent root tells a free preset from one in a category, as both have a category record.
  const bool free = Kind(tree_.Parent(presetNode), freePresetsTitle) == NodeKind::kFreePresets;
  return {free ? L"" : records->category->FolderPath, records->preset->FilePath};
}

const CatalogueTree::Node* CatalogueTree::Records(HTREEITEM node) const {
  return node ? reinterpret_cast<const Node*>(tree_.Data(node)) : nullptr;
}

}  // namespace zv
