/*
 * Turns a captured preset into the encoded text of a preset file. Both formatters go through
 * AppendSection, so sections written alone read exactly as they do inside a full preset.
 */
#include "capture/CapturedPreset.h"

#include "foundation/TextEncoding.h"

namespace zv {
namespace {

constexpr wchar_t kEol[] = L"\r\n";

void AppendSection(std::wstring& text, const PresetSection& section) {
  text += L"[" + section.name + L"]" + kEol;
  for (const std::wstring& line : section.lines) text += line + kEol;
  text += kEol;
}

}  // namespace

void AddSectionIfUsed(std::vector<PresetSection>& sections, PresetSection section, bool needsLines) {
  // With `needsLines` false a section without lines is kept too, for commands that say everything
  // in their name, such as "iD|field|section".
  if (!needsLines || !section.lines.empty()) sections.push_back(std::move(section));
}

std::string FormatPreset(const CapturedPreset& preset) {
  std::wstring text;
  // An empty header line gives a bare ";", without a trailing space.
  for (const std::wstring& line : preset.header) text += L";" + (line.empty() ? line : L" " + line) + kEol;
  text += kEol;
  AppendSection(text,
                {L"Configuration", {L"Name=" + preset.name, L"Description=" + preset.description, L"KeepLayout=1"}});
  for (const PresetSection& section : preset.sections) AppendSection(text, section);
  return EncodeText(text, teUtf8);
}

std::string FormatSections(const std::vector<PresetSection>& sections) {
  std::wstring text;
  for (const PresetSection& section : sections) AppendSection(text, section);
  return EncodeText(text, teUtf8);
}

}  // namespace zv
