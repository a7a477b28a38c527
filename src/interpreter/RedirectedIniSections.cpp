#include "interpreter/RedirectedIniSections.h"

#include "interpreter/IniCommand.h"
#include "foundation/TextUtils.h"

namespace zv {
namespace {

// Prefix + Section + Suffix ("-" + Section when both are empty) and Section
// swap names; either may be missing.
void SwapSectionNames(const IniCommand& c) {
  std::wstring rest = c.rest;
  std::wstring prefix = CutField(rest);
  const std::wstring suffix = CutField(rest);
  if (prefix.empty() && suffix.empty()) prefix = L"-";
  const std::wstring decorated = prefix + c.section + suffix;
  auto doc = OpenForChange(c.run, c.file, kAnyCase, kNoAutoSave);
  if (!doc) return;
  const int32_t plain = doc->FindSection(c.section);
  const int32_t other = doc->FindSection(decorated);
  if (plain > 0) doc->RenameSection(plain, decorated);
  if (other > 0) doc->RenameSection(other, c.section);
  SaveChangesOrReport(c.app, *doc);
}

// "ID" on a section marked RedirectSection=0 keeps it, emptied, with only
// that mark.
void KeepUnredirectedSection(AppContext& app, TXIniDocument& doc, const std::wstring& section) {
  const int32_t i = doc.FindSection(section);
  if (i < 1) return;
  doc.ClearSection(i);
  doc.AppendValue(i, L"RedirectSection", L"0");
  SaveChangesOrReport(app, doc);
}

// Without a redirection key the section lives in the alternate user file
// when that file has it, else in the file itself. An alternate file that
// cannot be read leaves the question open: false.
bool ChooseAlternateOrSelf(const IniCommand& c, const TXIniDocument& doc, std::wstring& target) {
  target = c.file;
  std::wstring alternate;
  if (doc.ReadSectionValue(L"Configuration", L"AlternateUserIni", alternate) != ReadStatus::kFound) return true;
  alternate = Trim(alternate);
  if (alternate.empty()) return true;
  // Resolved as the derived command will resolve it, so the file looked
  // into is the file then changed.
  std::wstring field = alternate;
  std::wstring path;
  CutFileField(c.app, field, c.defaultDirectory, std::wstring(), path);
  const auto other = OpenForChange(c.run, path, kAnyCase, kNoAutoSave);
  if (!other) return false;
  if (other->FindSection(c.section) >= 0) target = alternate;
  return true;
}

// The file the derived command works on; false when no command is to run.
bool ChooseRedirectTarget(const IniCommand& c, std::wstring& target) {
  const auto doc = OpenForChange(c.run, c.file, kAnyCase, kNoAutoSave);
  if (!doc) return false;
  std::wstring redirect;
  if (doc->ReadSectionValue(c.section, L"RedirectSection", redirect) != ReadStatus::kFound)
    return ChooseAlternateOrSelf(c, *doc, target);
  redirect = Trim(redirect);
  if (redirect == L"0") {
    if (c.command[1] == L'D') {
      KeepUnredirectedSection(c.app, *doc, c.section);
      return false;
    }
    target = c.file;
  } else if (redirect == L"1") {
    doc->ReadSectionValue(L"Configuration", L"AlternateUserIni", target);
    target = Trim(target);
  } else {
    target = redirect;
  }
  return true;
}

void SwapNames(SectionCall& call) {
  if (const auto c = ReadIniCommand(call)) SwapSectionNames(*c);
}

// The derived command is the i command of the same letters. A target taken
// from the file's own keys never carries "|": it would change its fields.
void RunRedirected(SectionCall& call) {
  const auto c = ReadIniCommand(call);
  if (!c) return;
  std::wstring target;
  if (!ChooseRedirectTarget(*c, target) || target.find(L'|') != std::wstring::npos) return;
  ProcessSection(call.run, L"i" + call.command.substr(1) + L"|" + target + L"|" + c->section, call.lines,
                 call.defaultDirectory, call.defaultFile);
}

// Any other letter does nothing, once the file field is read.
void RunOtherRedirected(SectionCall& call) { ReadIniCommand(call); }

constexpr SectionOperation kRedirectedOperations[] = {
    {L"D", RunRedirected}, {L"N", SwapNames, 5},   {L"a", RunRedirected}, {L"c", RunRedirected},
    {L"d", RunRedirected}, {L"m", RunRedirected}, {L"r", RunRedirected}, {L"x", RunRedirected},
};

}  // namespace

const SectionFamily kRedirectedIniFamily{L'I', kRedirectedOperations, RunOtherRedirected, 3, true, false};

}  // namespace zv
