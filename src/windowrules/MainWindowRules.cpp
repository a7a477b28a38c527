/*
 * Holds the window's decisions as functions of plain values, apart from any window handling.
 * ClassifyNode turns what the tree shows into a NodeKind, which then decides the visible menu
 * entries and the file or folder to open. The menu table is shared: visibility is answered by
 * position in it, and the accelerator keys are picked from the same rows.
 */
#include "windowrules/MainWindowRules.h"

#include <cmath>
#include <cstdint>

#include "config/MainConfiguration.h"
#include "foundation/TextUtils.h"
#include "windowrules/TextBounds.h"

namespace zv {

namespace {
constexpr uint32_t kVkReturn = 13;
constexpr uint32_t kVkEscape = 27;
constexpr uint32_t kVkF3 = 0x72;
constexpr uint32_t kVkF4 = 0x73;
constexpr uint32_t kVkF5 = 0x74;
constexpr uint32_t kVkF9 = 0x78;

std::wstring DescriptionToShow(const std::wstring& description) {
  // Escapes are decoded first, so the limits apply to the text as shown. The limit on the whole
  // comes last, on paragraphs already cut.
  const std::wstring paragraphs = CutLines(UnescapeText(description), SIZE_MAX, kDescriptionParagraphLimit);
  return CutText(paragraphs, kDescriptionLimit);
}
}  // namespace

// Rows with kNone are separators. A MenuVisibility refers to rows by their index here, so a menu
// using it must keep this order. A key of 0 keeps a row out of AcceleratedEntries.
const std::array<TMenuEntry, kContextMenuEntryCount> kContextMenuEntries = {{
    {MenuCommand::kApply, ltApply, nullptr, kVkReturn, false},
    {MenuCommand::kShowChanges, ltShowChanges, nullptr, 0, false},
    {MenuCommand::kEdit, ltEdit, nullptr, kVkF4, false},
    {MenuCommand::kCreateNew, ltCreateNew, nullptr, kVkF4, true},
    {MenuCommand::kNone, ltApply, nullptr, 0, false},
    {MenuCommand::kPrePostActions, ltApply, L"Pre/PostActions...\tF9", kVkF9, false},
    {MenuCommand::kNone, ltApply, nullptr, 0, false},
    {MenuCommand::kOpenFile, ltOpenFile, nullptr, kVkF3, false},
    {MenuCommand::kOpenFolder, ltOpenFolder, nullptr, kVkF3, true},
    {MenuCommand::kNone, ltApply, nullptr, 0, false},
    {MenuCommand::kUndo, ltUndo, nullptr, 0, false},
    {MenuCommand::kRecord, ltRecordMenu, nullptr, 0, false},
}};

NodeKind ClassifyNode(bool exists, bool bold, const std::wstring& text, const std::wstring& freePresetsTitle) {
  if (!exists) return NodeKind::kNone;
  // Only bold type tells a category from a preset, so a preset that bears the free presets' title
  // is still a preset.
  if (!bold) return NodeKind::kPreset;
  return text == freePresetsTitle ? NodeKind::kFreePresets : NodeKind::kCategory;
}

TNodeInformation NodeInformation(const TCategoryInfo* category, const TPresetInfo* preset) {
  TNodeInformation info;
  if (!preset) {
    // With neither category nor preset the information keeps its defaults.
    if (category) info.description = DescriptionToShow(category->Configuration.Description);
    return info;
  }
  info.applyEnabled = true;
  info.authorBarVisible = true;
  info.author = preset->Configuration.Author;
  info.authorBarHeight = info.author.empty() ? kEmptyAuthorBarHeight : kAuthorBarHeight;
  info.authorCaptionVisible = !info.author.empty();
  info.description = DescriptionToShow(preset->Configuration.Description);
  return info;
}

namespace {

bool CommandVisible(MenuCommand command, NodeKind kind, bool undoable) {
  switch (command) {
    case MenuCommand::kApply:
    case MenuCommand::kShowChanges: return kind == NodeKind::kPreset;
    case MenuCommand::kUndo: return kind == NodeKind::kPreset && undoable;
    case MenuCommand::kRecord: return kind == NodeKind::kCategory || kind == NodeKind::kFreePresets;
    case MenuCommand::kOpenFile: return kind != NodeKind::kFreePresets;
    case MenuCommand::kPrePostActions:
    case MenuCommand::kOpenFolder: return true;
    // Hidden for every kind of node, which also keeps their keys out of AcceleratedEntries.
    case MenuCommand::kEdit:
    case MenuCommand::kCreateNew:
    case MenuCommand::kNone: return false;
  }
  return false;
}

bool IsSeparator(size_t i) { return kContextMenuEntries[i].command == MenuCommand::kNone; }

}  // namespace

MenuVisibility ContextMenuVisibility(NodeKind kind, bool undoable) {
  MenuVisibility visible{};
  for (size_t i = 0; i < visible.size(); ++i)
    visible[i] = CommandVisible(kContextMenuEntries[i].command, kind, undoable);
  // A separator shows below some visible command and above a visible one of
  // its own group (up to the next separator).
  bool commandAbove = false;
  for (size_t i = 0; i < visible.size(); ++i) {
    if (!IsSeparator(i)) {
      commandAbove = commandAbove || visible[i];
      continue;
    }
    // commandAbove carries over from group to group, while commandBelow starts afresh. With no
    // node selected, the first separator has nothing visible above it and the last has neither
    // kUndo nor kRecord below it, so only the middle one shows, between kPrePostActions and
    // kOpenFile.
    bool commandBelow = false;
    for (size_t j = i + 1; j < visible.size() && !IsSeparator(j); ++j) commandBelow = commandBelow || visible[j];
    visible[i] = commandAbove && commandBelow;
  }
  return visible;
}

std::vector<TMenuEntry> AcceleratedEntries() {
  std::vector<TMenuEntry> entries;
  for (const TMenuEntry& entry : kContextMenuEntries) {
    // Tested as for an undoable preset, not for the present selection, so the keys stay the same.
    // This leaves kApply, kPrePostActions, kOpenFile and kOpenFolder.
    if (entry.key != 0 && CommandVisible(entry.command, NodeKind::kPreset, true)) entries.push_back(entry);
  }
  return entries;
}

KeyAction KeyReleaseAction(uint32_t lastKeyDown, uint32_t released) {
  // A key acts only if it was also the last one pressed: Escape down, F5 down, Escape up does
  // nothing, and F5 up then rereads.
  if (released != lastKeyDown) return KeyAction::kNone;
  switch (released) {
    case kVkReturn: return KeyAction::kApply;
    case kVkEscape: return KeyAction::kExit;
    case kVkF5: return KeyAction::kReread;
  }
  return KeyAction::kNone;
}

std::wstring FileToOpen(NodeKind kind, const TNodePaths& paths) {
  switch (kind) {
    // No path separator is added here, so it has to come with the joined strings.
    case NodeKind::kNone: return paths.programFolder + kConfigFileName;
    case NodeKind::kCategory:
    case NodeKind::kFreePresets: return paths.categoryFolder + kConfigFileName;
    case NodeKind::kPreset: return paths.presetFile;
  }
  return {};
}

std::wstring FolderToOpen(NodeKind kind, const TNodePaths& paths) {
  return kind == NodeKind::kNone ? paths.programFolder : paths.categoryFolder;
}

void MarkOptionsFilledByTheWindow(TMainSettings& settings) {
  // Only sets marks; an option that is marked already stays so.
  for (const OptionBinding& row : OptionBindings())
    if (row.markedByFilling) settings.ChangedOptions[row.changed] = true;
}

int LeftPaneWidth(int windowWidth, double ratio) {
  // nearbyint follows the default rounding mode: to nearest, halves to even.
  return static_cast<int>(std::nearbyint(windowWidth * ratio));
}

double LeftPaneRatio(int leftWidth, int windowWidth) {
  // The cast comes before the division, so 200 of 800 gives 0.25 and not 0. A window width of zero
  // or less falls back to the initial ratio instead of dividing by it.
  return windowWidth > 0 ? static_cast<double>(leftWidth) / windowWidth : kInitialLeftPaneRatio;
}

}  // namespace zv
