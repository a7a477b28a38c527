/*
 * Expands a template in three layers. ExpandPreviewTemplate decodes the template and opens the
 * preset, ExpandTemplateText finds the macros and copies the text between them, and ExpandMacro
 * turns one macro body into its replacement. A macro that cannot be resolved yields empty text, so
 * it vanishes while the rest of the template stays.
 */
#include "preview/PreviewGenerator.h"

#include "config/ConfigDocument.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "platform/FileSystem.h"

namespace zv {

// Takes the body apart from left to right, `rest` keeping what follows each separator.
// "Colours]Back=C:$HBGR|RTF" gives the section Colours, the key Back, the conversion C and the
// specification $HBGR, and leaves RTF as the output format.
std::wstring ExpandMacro(const std::wstring& body, const TXIniDocument& presetDocument) {
  std::wstring rest = body;
  const std::wstring section = CutToken(rest, L"]");
  if (rest.empty()) return {};
  const std::wstring key = CutToken(rest, L"=");
  std::wstring value;
  if (presetDocument.ReadSectionValue(section, key, value) != 0) return {};
  if (rest.empty()) return value;
  const std::wstring conversion = CutToken(rest, L":");
  if (conversion.empty() || rest.empty() || conversion[0] != L'C') return {};
  const std::wstring specification = CutToken(rest, L"|");
  TColour colour;
  if (!ParseColour(specification, value, colour)) return {};
  return FormatColour(rest, colour.Red, colour.Green, colour.Blue);
}

std::wstring ExpandTemplateText(const std::wstring& text, const TXIniDocument& presetDocument) {
  enum { kText, kAmpersand, kMacro } state = kText;
  std::wstring result;
  size_t copyFrom = 0, ampersand = 0, macroStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (state == kText) {
      if (c == L'&') {
        state = kAmpersand;
        ampersand = i;
      }
    } else if (state == kAmpersand) {
      // Any other character, another "&" too, is plain text again.
      state = c == L'[' ? kMacro : kText;
      macroStart = i + 1;
    } else if (c == L';') {
      // The plain text before the "&" is copied only now that the macro is known to be complete;
      // this is what lets an unterminated one survive unchanged.
      result.append(text, copyFrom, ampersand - copyFrom);
      result += ExpandMacro(text.substr(macroStart, i - macroStart), presetDocument);
      copyFrom = i + 1;
      state = kText;
    }
  }
  // Text after the last macro, or an unterminated macro from its "&" on.
  result.append(text, copyFrom);
  return result;
}

std::wstring ExpandPreviewTemplate(FileSystem& files, const std::wstring& templatePath, const TPresetInfo& preset) {
  std::string bytes;
  if (files.ReadWholeFile(templatePath, bytes) != ReadResult::kOk) return {};
  size_t markLength = 0;
  const TTextEncoding encoding = DetectTextEncoding(bytes, &markLength);
  const std::wstring text = DecodeText(std::string_view(bytes).substr(markLength), encoding);
  auto presetDocument = OpenConfigForReading(files, preset.FilePath);
  presetDocument->CaseSensitive = false;
  return ExpandTemplateText(text, *presetDocument);
}

}  // namespace zv
