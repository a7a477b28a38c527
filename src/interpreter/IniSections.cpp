#include "interpreter/IniSections.h"

#include <algorithm>
#include <optional>

#include "interpreter/IniCommand.h"
#include "foundation/TextUtils.h"

namespace zv {
namespace {

// --- lines ---

// A key line cut at its first "=".
struct KeyLine {
  std::wstring name;
  std::wstring value;
  bool hasValue = false;  // the line has "="
};

KeyLine SplitKeyLine(const std::wstring& line) {
  const size_t eq = line.find(L'=');
  if (eq == std::wstring::npos) return {line, {}, false};
  return {line.substr(0, eq), line.substr(eq + 1), true};
}

// A split line-form line, "section]key=value".
struct SectionKeyLine {
  std::wstring section;
  KeyLine key;
};

SectionKeyLine SplitSectionKeyLine(const std::wstring& line) {
  KeyLine key = SplitKeyLine(line);
  std::wstring section = CutToken(key.name, L"]");
  return {std::move(section), std::move(key)};
}

// The line without its leading blanks, or nothing for a blank or ";" line.
std::optional<std::wstring> MeaningfulLine(const std::wstring& line) {
  std::wstring trimmed = TrimLeft(line);
  if (trimmed.empty() || trimmed[0] == L';') return std::nullopt;
  return trimmed;
}

TStringList BodyOf(const TXIniDocument& doc, int32_t i) {
  const TStringList* lines = doc.SectionLines(i);
  return lines && !lines->empty() ? TStringList(lines->begin() + 1, lines->end()) : TStringList();
}

// Values compare as programs read them: blanks around them do not count.
bool SameValue(const std::wstring& a, const std::wstring& b) { return Trim(a) == Trim(b); }

bool ValueEquals(const TXIniDocument& doc, int32_t i, const KeyLine& key) {
  std::wstring value;
  return doc.ReadValue(i, key.name, value) == ReadStatus::kFound && SameValue(value, key.value);
}

// A bare key holds when the key is there; "name=value" when it has that value.
bool KeyLineHolds(const TXIniDocument& doc, int32_t i, const KeyLine& key) {
  return key.hasValue ? ValueEquals(doc, i, key) : doc.FindKey(i, key.name) >= 1;
}

// Whether `line` holds the key `name` with "=", the names compared without
// letter case and without the blanks around them.
bool HoldsKey(const std::wstring& line, const std::wstring& name) {
  const KeyLine key = SplitKeyLine(line);
  return key.hasValue && SameTextNoCase(Trim(key.name), Trim(name));
}

bool GuardHolds(const std::wstring& guard, const TStringList& target) {
  if (guard.empty()) return false;
  const KeyLine key = SplitKeyLine(guard);
  const auto found = std::find_if(target.begin(), target.end(),
                                  [&](const std::wstring& line) { return HoldsKey(line, key.name); });
  return found != target.end() && (!key.hasValue || SameValue(SplitKeyLine(*found).value, key.value));
}

// --- derived line form (iC, iN, ic) ---

// Each line "Section]rest" runs the command again with Section as its last
// field and the text after "]" as its only line.
void DeriveCommands(const IniCommand& c, bool passEmptyLine) {
  for (const std::wstring& line : c.lines) {
    std::wstring remainder = line;
    const std::wstring section = CutToken(remainder, L"]");
    if (section.empty()) {
      c.app.LogMessage(lmNoSectionName);
      continue;
    }
    TStringList derivedLines;
    if (passEmptyLine || !remainder.empty()) derivedLines.push_back(remainder);
    ProcessSection(c.run, c.wholeName + L"|" + section, derivedLines, c.defaultDirectory, c.defaultFile);
  }
}

void DeriveKeyCommands(const IniCommand& c) { DeriveCommands(c, true); }

// "Section]" alone acts on the whole section: an empty guard would never hold.
void DeriveSectionCommands(const IniCommand& c) { DeriveCommands(c, false); }

// --- split line form (ia, im, id, in) ---

// One document for all lines, saved once at the end unless `apply` stopped
// the command by returning false. A line that names no key logs message 8.
template <typename Apply>
void EditKeyLines(const IniCommand& c, bool caseSensitive, Apply apply) {
  auto doc = OpenForChange(c.run, c.file, caseSensitive, kNoAutoSave);
  if (!doc) return;
  for (const std::wstring& line : c.lines) {
    const SectionKeyLine split = SplitSectionKeyLine(line);
    if (split.key.name.empty())
      c.app.LogMessage(lmNoSectionName);
    else if (!apply(*doc, split))
      return;
  }
  SaveOrReport(c.app, *doc);
}

// --- ia: add missing keys ---

void AppendKeyIfMissing(TXIniDocument& doc, const KeyLine& key) {
  if (doc.FindCurrentKey(key.name) < 1) doc.AppendCurrentValue(key.name, key.value);
}

void AddKeys(const IniCommand& c) {
  auto doc = LoadForChange(c.run, c.file);
  if (!doc) return;
  if (c.lines.empty()) {
    doc->AddSection(c.section);  // a second one when it exists: saved at once
    return;
  }
  doc->AutoSave = kNoAutoSave;
  doc->SelectSection(c.section);
  doc->Mode = WriteMode;
  doc->CaseSensitive = kAnyCase;  // the section was found exactly; keys match in any case
  for (const std::wstring& line : c.lines) AppendKeyIfMissing(*doc, SplitKeyLine(line));
  SaveChangesOrReport(c.app, *doc);
}

void AddKeyLines(const IniCommand& c) {
  EditKeyLines(c, kExactNames, [](TXIniDocument& doc, const SectionKeyLine& split) {
    doc.SelectSection(split.section);
    AppendKeyIfMissing(doc, split.key);
    return true;
  });
}

// --- im: set keys ---

void SetKeys(const IniCommand& c) {
  auto doc = LoadForChange(c.run, c.file);
  if (!doc) return;
  doc->AutoSave = kNoAutoSave;
  doc->Mode = WriteMode;
  doc->SelectSection(c.section);
  TStringList none;
  if (c.lines.empty() && BodyOf(*doc, doc->CurrentSection).empty()) doc->ExchangeSectionLines(none);
  for (const std::wstring& line : c.lines) {
    if (const auto meaningful = MeaningfulLine(line)) {
      const KeyLine key = SplitKeyLine(*meaningful);
      doc->ExchangeString(key.name, key.value);
    }
  }
  SaveOrReport(c.app, *doc);
}

void SetKeyLines(const IniCommand& c) {
  EditKeyLines(c, kExactNames, [](TXIniDocument& doc, const SectionKeyLine& split) {
    doc.WriteSectionValue(split.section, split.key.name, split.key.value);
    return true;
  });
}

// --- ir: replace a section's content ---

void ReplaceSection(const IniCommand& c) {
  auto doc = LoadForChange(c.run, c.file);
  if (!doc) return;
  doc->SelectSection(c.section);
  doc->Mode = WriteMode;
  TStringList body = c.lines;
  doc->ExchangeSectionLines(body);  // saved at once
}

// Every line leaves its section holding that line alone; "Section]" alone
// empties the section or adds it.
void ReplaceWithLine(TXIniDocument& doc, const SectionKeyLine& split) {
  if (!split.key.name.empty() || !split.key.value.empty()) {
    doc.SelectSection(split.section);
    doc.ClearCurrentSection();
    doc.AppendCurrentValue(split.key.name, split.key.value);
  } else if (const int32_t i = doc.FindSection(split.section); i < 0) {
    doc.AddSection(split.section);
  } else {
    doc.ClearSection(i);
  }
}

void ReplaceSectionLines(const IniCommand& c) {
  auto doc = LoadForChange(c.run, c.file);
  if (!doc) return;
  doc->AutoSave = kNoAutoSave;
  for (const std::wstring& line : c.lines) {
    const auto meaningful = MeaningfulLine(line);
    if (!meaningful) continue;
    const SectionKeyLine split = SplitSectionKeyLine(*meaningful);
    if (split.section.empty())
      c.app.LogMessage(lmNoSectionName);
    else
      ReplaceWithLine(*doc, split);
  }
  SaveOrReport(c.app, *doc);
}

// --- id: delete keys ---

// A bare key goes in any case; "name=value" only where the value is equal.
void DeleteKeyLine(TXIniDocument& doc, int32_t i, const KeyLine& key) {
  if (!key.hasValue || ValueEquals(doc, i, key)) doc.DeleteKey(i, key.name);
}

void DeleteKeys(const IniCommand& c) {
  auto doc = OpenForChange(c.run, c.file, kAnyCase, kNoAutoSave);
  if (!doc) return;
  const int32_t i = doc->FindSection(c.section);
  if (i < 0) return;
  for (const std::wstring& line : c.lines) DeleteKeyLine(*doc, i, SplitKeyLine(line));
  SaveChangesOrReport(c.app, *doc);
}

void DeleteKeyLines(const IniCommand& c) {
  EditKeyLines(c, kAnyCase, [](TXIniDocument& doc, const SectionKeyLine& split) {
    if (const int32_t i = doc.FindSection(split.section); i >= 0) DeleteKeyLine(doc, i, split.key);
    return true;
  });
}

// --- in: rename keys ---

// Each rename is saved at once, so those before a line without a new name stay.
void RenameKeys(const IniCommand& c) {
  auto doc = OpenForChange(c.run, c.file, kAnyCase, kAutoSave);
  if (!doc) return;
  const int32_t i = doc->FindSection(c.section);
  if (i < 0) return;
  for (const std::wstring& line : c.lines) {
    const KeyLine key = SplitKeyLine(line);
    if (key.value.empty()) {
      c.app.LogMessage(lmNoNewName, key.name);
      return;
    }
    doc->RenameKey(i, key.name, key.value);
  }
}

// A line without a new name ends the command before anything is written.
void RenameKeyLines(const IniCommand& c) {
  EditKeyLines(c, kAnyCase, [&c](TXIniDocument& doc, const SectionKeyLine& split) {
    const int32_t i = doc.FindSection(split.section);
    if (i < 0) return true;
    if (split.key.value.empty()) {
      c.app.LogMessage(lmNoNewName, split.key.name);
      return false;
    }
    doc.RenameKey(i, split.key.name, split.key.value);
    return true;
  });
}

// --- ic, iC: comment out or in ---

enum class CommentAction { kOut, kIn, kToggle };

CommentAction CommentActionOf(const std::wstring& command) {
  const wchar_t variant = command.size() > 2 ? command[2] : L'\0';
  return variant == L'+' ? CommentAction::kOut : variant == L'-' ? CommentAction::kIn : CommentAction::kToggle;
}

// Whether the plain form (to comment out) or the commented form (to comment
// in) of a text is sought.
bool Sought(const std::wstring& text, const std::wstring& plain, const std::wstring& commented, CommentAction action) {
  return (action != CommentAction::kIn && text == plain) || (action != CommentAction::kOut && text == commented);
}

// A line as programs read it: the blanks around its name and value dropped.
std::wstring WithoutBlanks(const std::wstring& line) {
  const KeyLine key = SplitKeyLine(line);
  return key.hasValue ? Trim(key.name) + L"=" + Trim(key.value) : Trim(line);
}

// A key line names a body line by its whole text when it has "=", else by
// the body line's name part.
bool NamesLine(const std::wstring& keyLine, const std::wstring& line, CommentAction action) {
  const bool whole = keyLine.find(L'=') != std::wstring::npos;
  const std::wstring compared = whole ? WithoutBlanks(line) : Trim(SplitKeyLine(line).name);
  const std::wstring sought = WithoutBlanks(keyLine);
  return Sought(compared, sought, L";" + sought, action);
}

std::wstring Recomment(const std::wstring& line, CommentAction action) {
  const bool commentIn =
      action == CommentAction::kIn || (action == CommentAction::kToggle && !line.empty() && line[0] == L';');
  return commentIn ? line.substr(1) : L";" + line;
}

void CommentKeys(const IniCommand& c) {
  auto doc = LoadForChange(c.run, c.file);
  if (!doc) return;
  const CommentAction action = CommentActionOf(c.command);
  doc->SelectSection(c.section);
  TStringList body = BodyOf(*doc, doc->CurrentSection);
  for (const std::wstring& keyLine : c.lines) {
    const auto found = std::find_if(body.begin(), body.end(),
                                    [&](const std::wstring& line) { return NamesLine(keyLine, line, action); });
    if (found != body.end()) *found = Recomment(*found, action);
  }
  doc->Mode = WriteMode;
  doc->ExchangeSectionLines(body);  // saved at once; adds the section when missing
}

bool IsCommentedOut(const std::wstring& sectionName) {
  return !sectionName.empty() && sectionName[0] == CommentedSectionMark;
}

int32_t FindCommentTarget(const TXIniDocument& doc, const std::wstring& section, CommentAction action) {
  const std::wstring commented = CommentedSectionMark + section;
  for (int32_t i = 1; i <= doc.LastSectionIndex(); ++i)
    if (Sought(doc.GetSectionName(i), section, commented, action)) return i;
  return -1;
}

TStringList Commented(const TStringList& lines) {
  TStringList result;
  for (const std::wstring& line : lines) result.push_back(L";" + line);
  return result;
}

void CommentOutSection(TXIniDocument& doc, int32_t i) {
  doc.RenameSection(i, CommentedSectionMark + doc.GetSectionName(i));
  TStringList& lines = *doc.SectionLines(i);
  for (size_t j = 1; j < lines.size(); ++j) lines[j].insert(0, 1, L';');
}

void CommentInSection(TXIniDocument& doc, int32_t i) {
  doc.RenameSection(i, doc.GetSectionName(i).substr(1));
  TStringList& lines = *doc.SectionLines(i);
  for (size_t j = 1; j < lines.size(); ++j)
    if (!lines[j].empty() && lines[j][0] == L';') lines[j].erase(0, 1);
}

// The section's lines must hold in it, in their commented form when the
// section is to be commented in.
void CommentSection(const IniCommand& c) {
  auto doc = LoadForChange(c.run, c.file);
  if (!doc) return;
  doc->AutoSave = kNoAutoSave;
  if (const int32_t i = FindCommentTarget(*doc, c.section, CommentActionOf(c.command)); i >= 0) {
    const bool commentIn = IsCommentedOut(doc->GetSectionName(i));
    if (!LinesMatchSection(commentIn ? Commented(c.lines) : c.lines, BodyOf(*doc, i))) return;
    commentIn ? CommentInSection(*doc, i) : CommentOutSection(*doc, i);
  }
  SaveOrReport(c.app, *doc);
}

// --- iN, iD, iM: whole sections ---

// The new name is everything after the section field, "|" included.
void RenameTargetSection(const IniCommand& c) {
  if (c.rest.empty()) {
    c.app.LogMessage(lmNoNewName, c.section);
    return;
  }
  auto doc = OpenForChange(c.run, c.file, kAnyCase, kAutoSave);
  if (!doc) return;
  const int32_t i = doc->FindSection(c.section);
  if (i >= 0 && LinesMatchSection(c.lines, BodyOf(*doc, i))) doc->RenameSection(i, c.rest);
}

// Deletes the section when every line holds in it.
void DeleteSatisfiedSection(const IniCommand& c) {
  auto doc = OpenForChange(c.run, c.file, kAnyCase, kAutoSave);
  if (!doc) return;
  const int32_t i = doc->FindSection(c.section);
  if (i < 0) return;
  if (std::all_of(c.lines.begin(), c.lines.end(),
                  [&](const std::wstring& line) { return KeyLineHolds(*doc, i, SplitKeyLine(line)); }))
    doc->DeleteSection(i);
}

// Deletes each named section whose line does not hold, or that names no key.
void DeleteFailingSections(const IniCommand& c) {
  auto doc = OpenForChange(c.run, c.file, kAnyCase, kNoAutoSave);
  if (!doc) return;
  for (const std::wstring& line : c.lines) {
    const SectionKeyLine split = SplitSectionKeyLine(line);
    const int32_t i = doc->FindSection(split.section);
    if (i >= 0 && (split.key.name.empty() || !KeyLineHolds(*doc, i, split.key))) doc->DeleteSection(i);
  }
  SaveOrReport(c.app, *doc);
}

// Moves the line holding the key out of section i into `listed`, spelt as in
// the file and with the listed value where the key line gives one. A key
// that is not there is listed only when it comes with a value.
void TakeListedKey(TXIniDocument& doc, int32_t i, const KeyLine& key, TStringList& listed) {
  const int32_t j = doc.FindKey(i, key.name);
  if (j < 1) {
    if (key.hasValue) listed.push_back(key.name + L"=" + key.value);
    return;
  }
  TStringList& lines = *doc.SectionLines(i);
  const std::wstring& line = lines[static_cast<size_t>(j)];
  listed.push_back(WithValue(line, key.hasValue ? key.value : SplitKeyLine(line).value));
  lines.erase(lines.begin() + j);
}

// A missing section is added at the end holding the listed keys; with
// nothing to list the file is left alone. (Selecting it by index would fall
// back to the lines before the first section.)
void RewriteSection(const IniCommand& c) {
  auto doc = OpenForChange(c.run, c.file, kAnyCase, kNoAutoSave);
  if (!doc) return;
  const int32_t i = doc->FindSection(c.section);
  TStringList listed;
  for (const std::wstring& line : c.lines) TakeListedKey(*doc, i, SplitKeyLine(line), listed);
  if (i < 0 && listed.empty()) return;
  doc->SelectSection(c.section);
  doc->Mode = WriteMode;
  doc->ExchangeSectionLines(listed);
  SaveChangesOrReport(c.app, *doc);
}

// --- ix: exchange with the preset's own section ---

// The stretch of sections that "#include" inserted and that holds section i
// most closely, or none for the preset's own sections.
const PresetRun::IncludedRange* InnermostRange(const PresetRun& run, int32_t i) {
  const PresetRun::IncludedRange* best = nullptr;
  for (const auto& range : run.IncludedRanges)
    if (range.first <= i && i <= range.last && (!best || range.last - range.first < best->last - best->first))
      best = &range;
  return best;
}

int32_t NthSectionNamed(const TXIniDocument& doc, const std::wstring& name, int32_t n) {
  for (int32_t i = 1; i <= doc.LastSectionIndex(); ++i)
    if (doc.GetSectionName(i) == name && n-- == 0) return i;
  return -1;
}

struct SectionOnDisk {
  std::unique_ptr<TXIniDocument> doc;
  int32_t index = -1;
};

// The current preset section as it stands in the file it came from (the
// preset, or the file an "#include" inserted it from), found by its name and
// how many sections of that name from the same file precede it. The document
// in memory has lost sections, Trailers and ";" lines; the file keeps them.
SectionOnDisk LocateCurrentSectionOnDisk(const PresetRun& run) {
  const TXIniDocument& memory = *run.PresetDocument();
  const int32_t current = run.CurrentPresetSection;
  const auto* origin = InnermostRange(run, current);
  const std::wstring name = memory.GetSectionName(current);
  int32_t before = 0;
  for (int32_t j = origin ? origin->first : 1; j < current; ++j)
    if (memory.GetSectionName(j) == name && InnermostRange(run, j) == origin) ++before;
  SectionOnDisk disk{LoadForChange(run, origin ? origin->file.path : run.CurrentPreset->FilePath)};
  if (disk.doc) disk.index = NthSectionNamed(*disk.doc, name, before);
  if (disk.index < 1) disk.doc.reset();
  return disk;
}

bool IsSameFile(FileSystem& files, const std::wstring& a, const std::wstring& b) {
  const auto identity = files.IdentityOf(a);
  return identity && identity == files.IdentityOf(b);
}

// The preset's side is written only once the target's is, so neither
// content is lost when the target cannot be written. A target in the
// preset's own file is changed in the same document, so one save keeps both
// halves. Without a preset section (an action list) there is nothing to
// exchange with.
void ExchangeWithPreset(const IniCommand& c) {
  TXIniDocument* preset = c.run.PresetDocument();
  if (!preset || !preset->SectionLines(c.run.CurrentPresetSection)) return;
  SectionOnDisk own = LocateCurrentSectionOnDisk(c.run);
  if (!own.doc) return;
  FileSystem& files = c.run.Files();
  const bool inOwnFile = IsSameFile(files, c.file, own.doc->FileName);
  const auto loaded = inOwnFile ? nullptr : LoadForChange(c.run, c.file);
  TXIniDocument* target = inOwnFile ? own.doc.get() : loaded.get();
  if (!target) return;
  target->AutoSave = kNoAutoSave;
  target->SelectSection(c.section);
  TStringList old = BodyOf(*target, target->CurrentSection);
  target->Mode = WriteMode;
  TStringList given = c.lines;
  target->ExchangeSectionLines(given);
  if (!inOwnFile && !target->Save()) {
    c.app.ReportFailedFile(target->FileName);
    return;
  }
  *preset->SectionLines(c.run.CurrentPresetSection) = old;  // the driver took its Trailer off already
  TStringList& ownLines = *own.doc->SectionLines(own.index);
  ownLines.resize(1);
  ownLines.insert(ownLines.end(), old.begin(), old.end());
  SaveOrReport(c.app, *own.doc);
}

// --- the i family ---

using IniForm = void (*)(const IniCommand&);

template <IniForm form>
void RunIni(SectionCall& call) {
  if (const auto c = ReadIniCommand(call)) form(*c);
}

// The line form runs when the section field is empty.
template <IniForm sectionForm, IniForm lineForm>
void RunIniForms(SectionCall& call) {
  if (const auto c = ReadIniCommand(call)) (c->section.empty() ? lineForm : sectionForm)(*c);
}

void RunOtherIni(SectionCall& call) {
  if (ReadIniCommand(call)) call.app().LogMessage(lmNotImplemented);
}

constexpr SectionOperation kIniOperations[] = {
    {L"C", RunIniForms<CommentSection, DeriveSectionCommands>},
    {L"D", RunIniForms<DeleteSatisfiedSection, DeleteFailingSections>},
    {L"M", RunIni<RewriteSection>},
    {L"N", RunIniForms<RenameTargetSection, DeriveSectionCommands>, kRestIsOneField},
    {L"a", RunIniForms<AddKeys, AddKeyLines>},
    {L"c", RunIniForms<CommentKeys, DeriveKeyCommands>},
    {L"d", RunIniForms<DeleteKeys, DeleteKeyLines>},
    {L"m", RunIniForms<SetKeys, SetKeyLines>},
    {L"n", RunIniForms<RenameKeys, RenameKeyLines>},
    {L"r", RunIniForms<ReplaceSection, ReplaceSectionLines>},
    {L"x", RunIni<ExchangeWithPreset>},
};

}  // namespace

bool LinesMatchSection(const TStringList& guards, const TStringList& target) {
  return std::all_of(guards.begin(), guards.end(),
                     [&](const std::wstring& guard) { return GuardHolds(guard, target); });
}

const SectionFamily kIniFamily{L'i', kIniOperations, RunOtherIni, 3, true, false};

}  // namespace zv
