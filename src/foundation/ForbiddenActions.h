#pragma once
// The user's restrictions on applying a preset: six switches for the action
// lists around a preset, and prefixes of section commands that must not run.

#include <array>
#include <cstdint>
#include <string>

#include "foundation/XIniFile.h"

namespace zv {

class TForbiddenActions {
 public:
  // Switch indexes follow the order in which the lists run.
  enum Index : int {
    kMainPreActions = 0,
    kCategoryPreActions = 1,
    kPresetPreActions = 2,
    kPresetPostActions = 3,
    kCategoryPostActions = 4,
    kMainPostActions = 5,
  };
  static constexpr int kSwitchCount = 6;

  // Switch i = bit i of the mask; bits 6 and 7 are ignored.
  void SetActions(uint8_t mask);
  uint8_t GetActions() const;
  bool IsActionForbidden(int index) const;

  // Replaces the list with the pieces of `text` cut at " ,;"; an empty piece
  // (two separators in a row) is kept once like any other.
  void SetSections(const std::wstring& text);
  // Appends the prefix unless the list holds exactly the same text.
  void AddForbiddenSection(const std::wstring& prefix);
  void ClearSections() { ForbiddenSectionList.clear(); }
  // The entries joined with one blank.
  std::wstring GetSectionsText() const;
  // True when a leading part (1 .. whole length) of the command equals an
  // entry, with letter case.
  bool IsSectionForbidden(const std::wstring& command) const;

  std::array<bool, kSwitchCount> Switches{};
  TStringList ForbiddenSectionList;
};

}  // namespace zv
