#pragma once
// The main window's rules that need no window: what a node of the catalogue
// tree is, what the information pane shows for it, which context-menu
// entries it offers, what the keys do, which file or folder it opens, and
// the share of the width the left pages keep.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/ZvTypeDefs.h"
#include "lang/LanguageTexts.h"

namespace zv {

// What a node of the catalogue tree stands for. The tree tells categories
// from presets only by their bold text, and the free presets node from a
// category only by its title.
enum class NodeKind { kNone, kCategory, kFreePresets, kPreset };
NodeKind ClassifyNode(bool exists, bool bold, const std::wstring& text, const std::wstring& freePresetsTitle);

// The information pane for a selected node.
inline constexpr int kAuthorBarHeight = 24;      // with an author
inline constexpr int kEmptyAuthorBarHeight = 6;  // a thin strip without one
struct TNodeInformation {
  bool applyEnabled = false;
  bool authorBarVisible = false;
  int authorBarHeight = 0;  // at 96 DPI, when visible
  // The thin strip is too low for the caption's glyphs: it shows no text.
  bool authorCaptionVisible = false;
  std::wstring author;
  std::wstring description;  // escapes decoded
};
// `preset` is null for a bold node, whose `category` may be the free
// presets record (empty description). The box lays out a paragraph in time
// that grows with the square of its length, and a reader uses a few screens
// at most: a paragraph longer than kDescriptionParagraphLimit characters
// shows its start and "...", and so does a description longer than
// kDescriptionLimit.
inline constexpr size_t kDescriptionParagraphLimit = 4 * 1024;
inline constexpr size_t kDescriptionLimit = 32 * 1024;
TNodeInformation NodeInformation(const TCategoryInfo* category, const TPresetInfo* preset);

// The context menu, in its order. Edit and Create new are never shown; the
// rest depend on the node under the last mouse release.
enum class MenuCommand {
  kNone, kApply, kEdit, kCreateNew, kPrePostActions, kOpenFile, kOpenFolder, kShowChanges, kUndo,
  kRecord,  // on a category and the free presets node
};
struct TMenuEntry {
  MenuCommand command;  // kNone: a separator
  LanguageText text;    // unused for separators and the fixed entry
  const wchar_t* fixedCaption;  // non-null: not translated
  uint16_t key;         // virtual key of the accelerator, 0 for none
  bool shift;
};
inline constexpr int kContextMenuEntryCount = 12;
extern const std::array<TMenuEntry, kContextMenuEntryCount> kContextMenuEntries;
using MenuVisibility = std::array<bool, kContextMenuEntryCount>;
// A separator shows only with a visible command above and below it. Undo
// shows on a preset whose last application the journal holds (`undoable`).
MenuVisibility ContextMenuVisibility(NodeKind kind, bool undoable = false);
// The entries whose key is the window's accelerator: those with a key that
// are ever shown (Edit and Create new never are, so F4 does nothing).
std::vector<TMenuEntry> AcceleratedEntries();

// The main window's own keys, acted on when released.
enum class KeyAction { kNone, kApply, kExit, kReread };
// The key released and the last key pressed while the window had the
// keyboard (0 after every release): a key pressed elsewhere, or one whose
// press an accelerator consumed, does nothing.
KeyAction KeyReleaseAction(uint32_t lastKeyDown, uint32_t released);

// What Open file and Open folder open for a node: the main Config.ini and
// the program folder without one, the category's Config.ini and folder for
// a bold node, the preset file and its category's folder for a preset.
struct TNodePaths {
  std::wstring programFolder;   // ends with a separator
  std::wstring categoryFolder;  // ends with a separator; the presets folder for free presets
  std::wstring presetFile;
};
std::wstring FileToOpen(NodeKind kind, const TNodePaths& paths);
std::wstring FolderToOpen(NodeKind kind, const TNodePaths& paths);

// Filling the Options page from the settings marks these options changed,
// so closing the window writes them back even when untouched.
void MarkOptionsFilledByTheWindow(TMainSettings& settings);

// Width of the left page set for a window width: rounded to the nearest
// integer, halves to even. And the ratio a splitter move leaves.
inline constexpr double kInitialLeftPaneRatio = 0.5;
int LeftPaneWidth(int windowWidth, double ratio);
double LeftPaneRatio(int leftWidth, int windowWidth);

}  // namespace zv
