#include "capture/RegistryCapture.h"

#include "capture/PresetPaths.h"
#include "capture/SnapshotFile.h"
#include "platform/regstore/RegFileFormat.h"
#include "foundation/TextUtils.h"

namespace zv {
namespace {

std::wstring FullKey(const Watch& watch, const std::wstring& relative) {
  return relative.empty() ? watch.path : watch.path + L"\\" + relative;
}

// The registry commands read a value name up to the first "=" and take
// "@" for the default value and a "\" for a key in front of it, and a line
// ends at a line break; a name holding any of these cannot be written by
// them.
bool IsWritableName(const std::wstring& name) { return name != L"@" && !ContainsAnyChar(name, L"=\\\"\r\n"); }

// A "]" would end the section name early, and the command would act on
// another key; a line break would end the section's line. Such a key gets
// a note instead.
bool IsWritableKey(const std::wstring& key, CapturedPreset& preset) {
  if (!ContainsAnyChar(key, L"]\r\n")) return true;
  preset.notes.push_back(Shown(key) + L" is left out: registry commands cannot name a key holding \"]\" or a line break.");
  return false;
}

std::wstring QuotedName(const std::wstring& name) { return name.empty() ? L"@" : L"\"" + name + L"\""; }

bool RemovedWithParent(const Watch& before, const Watch& after, const std::wstring& key) {
  for (size_t sep = key.find(L'\\'); sep != std::wstring::npos; sep = key.find(L'\\', sep + 1)) {
    const std::wstring parent = key.substr(0, sep);
    if (before.keys.contains(parent) && !after.keys.contains(parent)) return true;
  }
  return !key.empty() && !after.keys.contains(L"");
}

void AddKeyChanges(const std::wstring& key, const RegValues& before, const RegValues& after, bool isNew,
                   CapturedPreset& preset) {
  if (before == after && !isNew) return;
  if (!IsWritableKey(key, preset)) return;
  std::vector<PresetSection>& sections = preset.sections;
  PresetSection remove{L"rd|" + key, {}}, set{L"rm|" + key, {}};
  for (const auto& [name, value] : before)
    if (!after.contains(name)) {
      remove.lines.push_back(IsWritableName(name) ? QuotedName(name) : L"; cannot be deleted by a preset: " + Shown(name));
    }
  for (const auto& [name, value] : after) {
    const auto old = before.find(name);
    if (old != before.end() && old->second == value) continue;
    set.lines.push_back(IsWritableName(name) ? RegValueLine(name, value)
                                             : L"; cannot be written by a preset: " + Shown(RegValueLine(name, value)));
  }
  AddSectionIfUsed(sections, std::move(remove));
  // "rm" without lines creates a missing key.
  AddSectionIfUsed(sections, std::move(set), !isNew);
}

}  // namespace

void AddRegistryChanges(const Watch& before, const Watch& after, CapturedPreset& preset) {
  for (const auto& [key, values] : before.keys) {
    if (after.keys.contains(key) || RemovedWithParent(before, after, key)) continue;
    const std::wstring full = FullKey(before, key);
    if (IsWritableKey(full, preset)) preset.sections.push_back({L"rD|" + full, {}});
  }
  static const RegValues kNone;
  for (const auto& [key, values] : after.keys) {
    const auto old = before.keys.find(key);
    const bool isNew = old == before.keys.end();
    AddKeyChanges(FullKey(after, key), isNew ? kNone : old->second, values, isNew, preset);
  }
}

}  // namespace zv
