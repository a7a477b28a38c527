/*
 * Writes a run's record and changes as JSON by joining strings, without a JSON library. Small
 * functions each turn one kind of item into an object on a single line, and the top function lays
 * those out in indented lists. Text from outside goes through JsonString, which keeps the result
 * well formed whatever a path or log line holds. Everything is built as wide text and converted to
 * UTF-8 once, at the end.
 */
#include "runner/JsonReport.h"

#include "platform/regstore/RegFileFormat.h"
#include "platform/Text.h"

namespace zv {
namespace {

std::wstring Hex4(uint32_t value) {
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring out = L"\\u0000";
  for (int i = 5; i >= 2; --i, value >>= 4) out[static_cast<size_t>(i)] = kDigits[value & 0xF];
  return out;
}

bool NeedsEscape(wchar_t c) {
  const auto code = static_cast<uint32_t>(c);
  // On Windows surrogates pair up into text; on Linux a lone one is an
  // undecodable byte.
  return code < 0x20 || (sizeof(wchar_t) == 4 && code >= 0xD800 && code <= 0xDFFF);
}

std::wstring StringList(const std::vector<std::wstring>& lines) {
  std::wstring out = L"[";
  // The separator goes before each item but the first, so no trailing comma can arise, which JSON
  // forbids.
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? L", " : L"") + JsonString(lines[i]);
  return out + L"]";
}

std::wstring Bool(bool value) { return value ? L"true" : L"false"; }

std::wstring Section(const SectionRecord& section) {
  return L"{\"name\": " + JsonString(section.name) + L", \"outcome\": " + JsonString(OutcomeName(section.outcome)) +
         L", \"log\": " + StringList(section.log) + L"}";
}

std::wstring Preset(const PresetRecord& preset) {
  std::wstring out = L"{\"file\": " + JsonString(preset.file) + L", \"readable\": " + Bool(!preset.unreadable) +
                     L", \"log\": " + StringList(preset.log) + L", \"sections\": [";
  for (size_t i = 0; i < preset.sections.size(); ++i) out += (i ? L", " : L"") + Section(preset.sections[i]);
  return out + L"]}";
}

std::wstring State(const PathState& state) {
  // Indexed by the kind's numeric value, so the names must stay in the order of the enumeration.
  static constexpr const wchar_t* kKinds[] = {L"missing", L"file", L"folder"};
  std::wstring out = L"{\"kind\": " + JsonString(kKinds[state.kind]);
  // The size is given for files alone; a reader must expect the field to be absent for other
  // kinds.
  if (state.kind == PathState::kFile) out += L", \"size\": " + std::to_wstring(state.bytes.size());
  return out + L"}";
}

std::wstring File(const FileChange& change) {
  return L"{\"path\": " + JsonString(change.path) + L", \"before\": " + State(change.before) + L", \"after\": " +
         State(change.after) + L", \"text\": " + JsonString(FormatFileChange(change)) + L"}";
}

std::wstring ValueLine(const std::wstring& name, const std::optional<RegistryValue>& value) {
  // A value that didn't exist on this side is a bare null, distinct from any string.
  if (!value) return L"null";
  std::wstring line = FormatRegValueLine(name, *value);
  while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
  return JsonString(line);
}

std::wstring Registry(const RegistryKeyChange& change) {
  std::wstring out = L"{\"key\": " + JsonString(change.path) + L", \"existed_before\": " +
                     Bool(change.existedBefore) + L", \"exists_after\": " + Bool(change.existsAfter) +
                     L", \"values\": [";
  for (size_t i = 0; i < change.values.size(); ++i) {
    const RegistryValueChange& value = change.values[i];
    // The explicit wstring is needed: without it two plain character pointers would be added,
    // which doesn't compile.
    out += (i ? L", " : L"") + std::wstring(L"{\"name\": ") + JsonString(value.name) +
           L", \"before\": " + ValueLine(value.name, value.before) + L", \"after\": " +
           ValueLine(value.name, value.after) + L"}";
  }
  return out + L"]}";
}

std::wstring Process(const ProcessAction& action) {
  // Also indexed by the enumeration's value: a new kind of action needs its name here at the
  // matching place.
  static constexpr const wchar_t* kKinds[] = {L"close", L"end", L"start", L"shell"};
  return L"{\"action\": " + JsonString(kKinds[action.kind]) + L", \"target\": " + JsonString(action.target) +
         L", \"parameters\": " + JsonString(action.parameters) + L", \"verb\": " + JsonString(action.verb) + L"}";
}

// One item a line, indented one step more than `indent`.
template <typename Item, typename Format>
std::wstring List(const std::vector<Item>& items, Format format, const std::wstring& indent) {
  // Each item starts on a new line and the closing bracket returns to `indent`; an empty list
  // stays "[]" on one line.
  std::wstring out = L"[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? L",\n  " : L"\n  ") + indent + format(items[i]);
  return out + (items.empty() ? L"]" : L"\n" + indent + L"]");
}

}  // namespace

std::wstring JsonString(std::wstring_view text) {
  std::wstring out = L"\"";
  for (const wchar_t c : text) {
    if (c == L'"' || c == L'\\') out += {L'\\', c};
    else if (c == L'\n') out += L"\\n";
    else if (NeedsEscape(c)) out += Hex4(static_cast<uint32_t>(c));
    else out.push_back(c);
  }
  return out + L"\"";
}

std::string FormatJsonReport(const RunRecord& record, const RunChanges& changes, bool dryRun) {
  // "changed" and the text at the end come from the same changes, so they agree; "failed" comes
  // from the record alone. A run can therefore report both changes and a failure.
  std::wstring out = L"{\n  \"format\": \"zarvo-report\",\n  \"version\": 1,\n  \"dry_run\": " + Bool(dryRun) +
                     L",\n  \"changed\": " + Bool(changes.Any()) + L",\n  \"failed\": " + Bool(record.AnyRefused()) +
                     L",\n  \"presets\": " + List(record.Presets(), Preset, L"  ") + L",\n  \"changes\": {\n    \"files\": " +
                     List(changes.files, File, L"    ") + L",\n    \"registry\": " + List(changes.registry, Registry, L"    ") +
                     L",\n    \"processes\": " + List(changes.actions, Process, L"    ") + L"\n  },\n  \"text\": " +
                     JsonString(FormatChangeReport(changes)) + L"\n}\n";
  return WideToUtf8(out);
}

}  // namespace zv
