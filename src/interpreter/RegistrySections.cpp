#include "interpreter/RegistrySections.h"

#include "interpreter/Registry.h"
#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"

namespace zv {
namespace {

// A key as sections write it: a root name and the path below it.
struct KeyName {
  std::wstring rootName;
  std::wstring keyPath;
};

// A key reference inside a line: the root name up to the first "\", the
// path after it.
KeyName KeyFromReference(std::wstring reference) {
  KeyName key;
  key.rootName = CutToken(reference, L"\\");
  key.keyPath = std::move(reference);
  return key;
}

// The key field of a section name: "\" appended, then cut at the first "\".
// False when the root name or the key path comes out empty.
bool SplitKeyField(std::wstring field, KeyName& key) {
  key = KeyFromReference(field + L"\\");
  return !key.rootName.empty() && !key.keyPath.empty();
}

struct RegistrySection {
  RegistryService& registry;
  AppContext& app;
  KeyName key;
};

std::unique_ptr<RegistryKey> OpenKey(RegistrySection& section, const KeyName& key, uint32_t access) {
  return OpenRegistryKey(section.registry, RootKeyFromName(key.rootName), key.keyPath, access);
}

std::unique_ptr<RegistryKey> OpenOrCreate(RegistrySection& section, const KeyName& key) {
  return OpenOrCreateKey(section.registry, RootKeyFromName(key.rootName), key.keyPath);
}

// A line of "d", "D" and "n": the name part before the first "=", split at
// its last "\" or ":" into a key reference and the value name; the text
// after "=" is the data (or the new name).
struct NamedLine {
  KeyName key;
  std::wstring valueName;
  std::wstring data;
};

// The name part up to and including its last "\" or ":" (empty when it has
// neither): the key in front of a value name.
std::wstring KeyInFront(const std::wstring& namePart) {
  const size_t split = namePart.find_last_of(L"\\:");
  return split == std::wstring::npos ? std::wstring() : namePart.substr(0, split + 1);
}

NamedLine SplitNamedLine(const RegistrySection& section, const std::wstring& line) {
  NamedLine parsed{section.key, {}, line};
  const std::wstring namePart = CutToken(parsed.data, L"=");
  const std::wstring reference = KeyInFront(namePart);
  if (!reference.empty()) parsed.key = KeyFromReference(reference);
  parsed.valueName = namePart.substr(reference.size());
  return parsed;
}

std::wstring Unquoted(std::wstring name) {
  UnquoteText(name);
  UnescapeQuoted(name);
  return name;
}

// "@" is the default value; any other name is unquoted and unescaped.
std::wstring StoredValueName(const std::wstring& name) { return name == L"@" ? std::wstring() : Unquoted(name); }

// A line of "m" may name its own key in front of "@" or of the quoted name;
// a line with neither is taken whole as a key with a lone quote as its value.
void LocateValueLine(const RegistrySection& section, const std::wstring& line, KeyName& key, std::wstring& valueLine) {
  key = section.key;
  valueLine = line;
  if (!line.empty() && (line[0] == L'@' || line[0] == L'"')) return;
  const size_t at = line.find(L'@');
  if (at != std::wstring::npos && at > 0 && line[at - 1] == L'\\') {
    key = KeyFromReference(line.substr(0, at));
    valueLine = line.substr(at);
    return;
  }
  std::wstring rest = line;
  key = KeyFromReference(CutToken(rest, L"\""));
  valueLine = L"\"" + rest;
}

// "m": writes values, creating keys as needed.
void WriteValues(RegistrySection& section, const TStringList& lines) {
  if (lines.empty()) OpenOrCreate(section, section.key);
  for (const std::wstring& line : lines) {
    KeyName key;
    std::wstring valueLine;
    LocateValueLine(section, line, key, valueLine);
    WriteValueLine(OpenOrCreate(section, key).get(), valueLine);
  }
}

// "a": writes a value only when none of its name exists; text after "|" is
// dropped.
void AddMissingValues(RegistrySection& section, const TStringList& lines) {
  for (const std::wstring& line : lines) {
    std::wstring rest = line;
    const std::wstring reference = CutToken(rest, L"\"");
    const KeyName key = reference.empty() ? section.key : KeyFromReference(reference);
    const std::wstring name = rest.substr(0, rest.find(L'"'));
    const std::wstring valueLine = L"\"" + rest.substr(0, rest.find(L'|'));
    const auto opened = OpenOrCreate(section, key);
    if (opened && !ValueExists(opened.get(), name)) WriteValueLine(opened.get(), valueLine);
  }
}

// "d": deletes a value, when data are given only when they match.
void DeleteValues(RegistrySection& section, const TStringList& lines) {
  for (const std::wstring& line : lines) {
    const NamedLine parsed = SplitNamedLine(section, line);
    const auto key = OpenKey(section, parsed.key, kKeyWrite);
    const std::wstring name = StoredValueName(parsed.valueName);
    if (ValueExists(key.get(), name) && (parsed.data.empty() || ValueEquals(key.get(), name, parsed.data)))
      key->DeleteValue(name);
  }
}

bool ConditionHolds(RegistrySection& section, const std::wstring& line) {
  const NamedLine parsed = SplitNamedLine(section, line);
  const auto key = OpenKey(section, parsed.key, kKeyRead);
  const std::wstring name = StoredValueName(parsed.valueName);
  return parsed.data.empty() ? ValueExists(key.get(), name) : ValueEquals(key.get(), name, parsed.data);
}

// "D": deletes the section's key with everything below it when every line's
// value exists (and matches its data, when given).
void DeleteKey(RegistrySection& section, const TStringList& lines) {
  for (const std::wstring& line : lines)
    if (!ConditionHolds(section, line)) return;
  const auto root = section.registry.RootKey(RootKeyFromName(section.key.rootName));
  DeleteKeyTree(root.get(), section.key.keyPath);
}

// "n": "Old"="New"; "@" is an ordinary name here.
void RenameValues(RegistrySection& section, const TStringList& lines) {
  for (const std::wstring& line : lines) {
    const NamedLine parsed = SplitNamedLine(section, line);
    if (parsed.valueName.empty()) {
      section.app.LogMessage(lmNoParamName);
    } else if (parsed.data.empty()) {
      section.app.LogMessage(lmNoNewRegistryName);
    } else if (parsed.data != parsed.valueName) {
      RenameValue(section.registry, parsed.key.rootName, parsed.key.keyPath, Unquoted(parsed.valueName),
                  Unquoted(parsed.data));
    }
  }
}

// "r": the key is deleted with everything below it, made anew and given the
// lines' values.
void ReplaceKey(RegistrySection& section, const TStringList& lines) {
  const auto root = section.registry.RootKey(RootKeyFromName(section.key.rootName));
  if (!root) return;
  DeleteKeyTree(root.get(), section.key.keyPath);
  const auto key = root->CreateKey(section.key.keyPath);
  for (const std::wstring& line : lines) WriteValueLine(key.get(), line);
}

// Whether a section of this name (the command cut off) names a usable key.
bool NamesKey(std::wstring rest) {
  KeyName ignored;
  return SplitKeyField(CutField(rest), ignored);
}

// A section without a key: each line carries its key in front of the value
// name and becomes a section of its own. A derived section that would again
// have no key (its name's key field is not the one appended) is refused:
// it would derive the same section again without end.
void RunLineForm(const SectionCall& call, const std::wstring& rest) {
  const std::wstring& command = call.command;
  std::wstring name = rest.empty() ? command : command + L"|" + rest;
  if (name.back() != L'|') name += L'|';
  for (const std::wstring& line : call.lines) {
    std::wstring value = line;
    const std::wstring namePart = CutToken(value, L"=");
    std::wstring key = KeyInFront(namePart);
    if (!key.empty() && key.back() == L'\\') key.pop_back();
    const std::wstring derivedRest = name.substr(command.size() + 1) + key;
    if (key.empty() || !NamesKey(derivedRest)) {
      call.app().LogMessage(lmNoSectionName);
      continue;
    }
    ProcessSection(call.run, name + key, {LastPathComponent(namePart, PathStyle::kWindows) + L"=" + value},
                   call.defaultDirectory, call.defaultFile);
  }
}

using RegistryOperation = void (*)(RegistrySection& section, const TStringList& lines);

// A section without a usable key runs in the line form whatever its letter;
// with one, an operation of no letter does nothing.
void RunRegistrySection(SectionCall& call, RegistryOperation operation) {
  AppContext& app = call.app();
  RegistryService* registry = call.run.Services().registry;
  if (!registry) return;
  const std::wstring wholeRest = call.rest;
  RegistrySection section{*registry, app, {}};
  if (!SplitKeyField(CutField(call.rest), section.key)) {
    RunLineForm(call, wholeRest);
    return;
  }
  if (!operation) return;
  operation(section, call.lines);
  if (const auto failed = section.registry.Flush()) app.ReportFailedFile(*failed);
}

template <RegistryOperation operation>
void RunRegistry(SectionCall& call) {
  RunRegistrySection(call, operation);
}

void RunOtherRegistry(SectionCall& call) { RunRegistrySection(call, nullptr); }

constexpr SectionOperation kRegistryOperations[] = {
    {L"m", RunRegistry<WriteValues>}, {L"a", RunRegistry<AddMissingValues>}, {L"d", RunRegistry<DeleteValues>},
    {L"D", RunRegistry<DeleteKey>},   {L"n", RunRegistry<RenameValues>},     {L"r", RunRegistry<ReplaceKey>},
};

}  // namespace

const SectionFamily kRegistryFamily{L'r', kRegistryOperations, RunOtherRegistry, 2, true, false};

}  // namespace zv
