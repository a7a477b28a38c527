#pragma once
// A node of a tree view found as a user finds it: by the texts on the way
// to it from the first level.

#include <initializer_list>
#include <string>

#include "ui/win/TreeView.h"

namespace zv::test {

// Nothing when a text on the way is missing.
inline HTREEITEM FindNode(const ui::TreeView& tree, std::initializer_list<std::wstring> texts) {
  HTREEITEM node = nullptr;
  for (const std::wstring& text : texts) {
    node = node ? tree.FirstChild(node) : tree.FirstRoot();
    while (node && tree.NodeText(node) != text) node = tree.NextSibling(node);
  }
  return node;
}

}  // namespace zv::test
