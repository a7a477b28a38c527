#pragma once
// The catalogue tree: the free presets node, the categories in bold, their
// presets below them, each node holding its catalogue records.

#include <memory>
#include <string>
#include <vector>

#include "config/ZvTypeDefs.h"
#include "interpreter/AppContext.h"
#include "runner/AppliedState.h"
#include "runner/StartUp.h"
#include "windowrules/MainWindowRules.h"
#include "ui/win/TreeView.h"

namespace zv {

class CatalogueTree {
 public:
  // The records behind one node; `preset` is null for a bold node.
  struct Node {
    std::shared_ptr<TCategoryInfo> category;
    std::shared_ptr<TPresetInfo> preset;
  };

  CatalogueTree(AppContext& app, ui::TreeView& tree) : app_(app), tree_(tree) {}

  // Rebuilds every node from the lists, reading every category and preset
  // file, then expands and selects the last used category and preset.
  void Fill(const TCatalogueLists& lists, const std::wstring& freePresetsTitle);
  void Clear();

  NodeKind Kind(HTREEITEM node, const std::wstring& freePresetsTitle) const;
  // The records of `node`, or nullptr for none.
  const Node* Records(HTREEITEM node) const;
  // Every preset node with where its preset lies, in the tree's order, as
  // the fill made them: asking the tree costs a search through all its items
  // per node under Wine.
  struct PresetNode {
    HTREEITEM node;
    HTREEITEM parent;
    LPARAM records;  // the node's data
    std::wstring text;
    TPresetLocation location;
  };
  const std::vector<PresetNode>& PresetNodes() const { return presetNodes_; }
  // Where the preset of a preset node lies.
  TPresetLocation Location(HTREEITEM presetNode, const std::wstring& freePresetsTitle) const;

 private:
  HTREEITEM AddNode(HTREEITEM parent, const std::wstring& text, Node node, bool bold);
  void AddPresetNode(HTREEITEM parent, const std::wstring& categoryFolder, std::shared_ptr<TCategoryInfo> category,
                     std::shared_ptr<TPresetInfo> preset);
  HTREEITEM AddFreePresets(const TCatalogueLists& lists, const std::wstring& title);
  struct AddedCategory {
    HTREEITEM node = nullptr;
    bool isLastCategory = false;   // its FolderName is LastCategory
    HTREEITEM lastPreset = nullptr;  // the node of its LastPreset, if any
  };
  AddedCategory AddCategory(const std::wstring& folder);

  AppContext& app_;
  ui::TreeView& tree_;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<PresetNode> presetNodes_;
};

}  // namespace zv
