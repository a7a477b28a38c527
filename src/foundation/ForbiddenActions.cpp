/*
 * Keeps the switches and command prefixes that block parts of a run, converting the switches to
 * and from a bit mask and the prefixes to and from text.
 */
#include "foundation/ForbiddenActions.h"

#include <algorithm>

#include "foundation/TextUtils.h"

namespace zv {

void TForbiddenActions::SetActions(uint8_t mask) {
  for (int i = 0; i < kSwitchCount; ++i) Switches[static_cast<size_t>(i)] = (mask >> i) & 1;
}

// Bits 6 and 7 read back as 0: after setting 0xFF this returns 0x3F.
uint8_t TForbiddenActions::GetActions() const {
  uint8_t mask = 0;
  for (int i = 0; i < kSwitchCount; ++i)
    if (Switches[static_cast<size_t>(i)]) mask |= static_cast<uint8_t>(1u << i);
  return mask;
}

// An index outside 0 to 5 counts as allowed.
bool TForbiddenActions::IsActionForbidden(int index) const {
  return index >= 0 && index < kSwitchCount && Switches[static_cast<size_t>(index)];
}

// Empty text leaves no prefix forbidden, since the old list goes first.
void TForbiddenActions::SetSections(const std::wstring& text) {
  ForbiddenSectionList.clear();
  std::wstring rest = text;
  while (!rest.empty()) AddForbiddenSection(CutToken(rest, L" ,;"));
}

void TForbiddenActions::AddForbiddenSection(const std::wstring& prefix) {
  if (std::find(ForbiddenSectionList.begin(), ForbiddenSectionList.end(), prefix) == ForbiddenSectionList.end())
    ForbiddenSectionList.push_back(prefix);
}

std::wstring TForbiddenActions::GetSectionsText() const {
  std::wstring text;
  for (size_t i = 0; i < ForbiddenSectionList.size(); ++i) {
    if (i > 0) text += L' ';
    text += ForbiddenSectionList[i];
  }
  return text;
}

bool TForbiddenActions::IsSectionForbidden(const std::wstring& command) const {
  // An empty entry would match every command, hence the skip; "ab" stops "abc" but not "a".
  for (const std::wstring& entry : ForbiddenSectionList)
    if (!entry.empty() && command.starts_with(entry)) return true;
  return false;
}

}  // namespace zv
