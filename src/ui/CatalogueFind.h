#pragma once
// Finding presets: the search box above the catalogue tree, and the tree
// showing only the presets that hold the words typed (the rules are in
// windowrules/CatalogueFilter.h).
//
// The box reads what each fill put in the tree. On every change of the
// words the tree shows the groups with matches, their matches in the
// rules' order, expanded; groups whose matches did not change keep their
// nodes. The selected preset stays selected while it matches, else the
// first match is selected. No words give back the whole tree, its groups
// expanded as before the search and the selection kept. Tree nodes come
// and go, so the presets' check marks are kept here, by preset.

#include <functional>
#include <string>
#include <vector>

#include "interpreter/AppContext.h"
#include "runner/AppliedState.h"
#include "windowrules/CatalogueFilter.h"
#include "ui/CatalogueTree.h"
#include "ui/win/Edit.h"
#include "ui/win/TreeView.h"

namespace zv {

struct CatalogueFindHost {
  // Ctrl+F pressed while another left page shows.
  std::function<void()> showPresetsPage;
  // The tree was made again: its selected node is another handle, and
  // `moved` tells whether it stands for another preset (or for none).
  std::function<void(bool moved)> selectionChanged;
};

class CatalogueFind {
 public:
  CatalogueFind(AppContext& app, ui::TreeView& tree, CatalogueTree& catalogue, CatalogueFindHost host)
      : app_(app), tree_(tree), catalogue_(catalogue), host_(std::move(host)) {}

  // The box, docked at the top of `page`.
  void Build(ui::Control& page);
  void ApplyCaptions();
  ui::Edit& Box() { return box_; }
  bool HasFocus() const { return GetFocus() == box_.hwnd(); }

  // Reads the tree a fill made; with words in the box, shows their matches.
  void Refilled();
  // The tree is being emptied: its records go.
  void Forget();

  // The window's key preview: Ctrl+F anywhere, Esc and Down in the box.
  // True when the key is consumed.
  bool OnKeyDown(UINT vk);
  // A character typed while the tree has the focus; printable ones go to
  // the box.
  bool OnTreeChar(wchar_t c);

  // Every preset of the last fill, shown or not, in the catalogue's order.
  std::vector<TPresetLocation> PresetLocations() const;
  // The check mark of the preset at that place of PresetLocations.
  void SetMarked(size_t preset, bool marked);
  // The node of the preset file while it shows, else null.
  HTREEITEM ShownNode(const std::wstring& file) const;

 private:
  struct Preset {
    LPARAM records = 0;
    std::wstring text;
    TPresetLocation location;
    HTREEITEM node = nullptr;  // none while not shown
    bool marked = false;
  };
  struct Group {
    LPARAM records = 0;
    std::wstring text;
    size_t first = 0;  // its presets in presets_
    size_t count = 0;
    bool expanded = false;  // before the search
    HTREEITEM head = nullptr;  // none while not shown
    std::vector<size_t> shown;  // its presets the tree shows, in order
  };

  void Search();
  void RememberTreeBeforeSearch();
  void FocusBox();
  // Shows the presets of `shown` (per group, as FilterCatalogue gives
  // them); a search hides groups without matches.
  void ShowPresets(const std::vector<std::vector<size_t>>& shown, bool search);
  std::vector<bool> GroupsToKeep(const std::vector<std::vector<size_t>>& shown, bool search) const;
  void AddPresets(const Group& group);
  void HideGroup(Group& group);
  // The group's nodes are gone from the tree.
  void ForgetNodes(Group& group);
  std::vector<HTREEITEM> OpenGroups(bool search);
  // The node of a group or preset while it shows.
  HTREEITEM ShownNodeOf(LPARAM records) const;
  HTREEITEM FirstShownPreset() const;
  void ShowNothingMatches();
  const std::vector<TSearchGroup>& SearchTexts();

  AppContext& app_;
  ui::TreeView& tree_;
  CatalogueTree& catalogue_;
  CatalogueFindHost host_;
  ui::Edit box_;
  std::vector<Group> groups_;
  std::vector<Preset> presets_;
  // Folded at the first search after a fill.
  std::vector<TSearchGroup> searchTexts_;
  // The words the tree shows matches of; none: the whole tree.
  std::vector<std::wstring> shownWords_;
  // What the search shows; empty while the whole tree shows.
  std::vector<std::vector<size_t>> shownPresets_;
  LPARAM selectedBefore_ = 0;
};

}  // namespace zv
