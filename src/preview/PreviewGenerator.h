#pragma once
// The rich-text preview of a preset: an RTF template whose macros
// "&[Section]Key;" or "&[Section]Key=C:<notation>|<RTF or HTML>;" are
// replaced by values of the preset file, optionally read as colours.

#include <string>

#include "config/ZvTypeDefs.h"
#include "foundation/XIniFile.h"
#include "preview/PreviewColour.h"

namespace zv {

// The template at `templatePath` with every macro expanded from the preset
// file (sections and keys matched without letter case). Empty when the
// template cannot be read; a missing preset file expands every macro to
// nothing. Never writes, never logs.
std::wstring ExpandPreviewTemplate(FileSystem& files, const std::wstring& templatePath, const TPresetInfo& preset);

// The scan over a decoded template: text outside macros is copied as it is;
// "&&[" starts no macro; an unterminated macro at the end is kept unchanged.
std::wstring ExpandTemplateText(const std::wstring& text, const TXIniDocument& presetDocument);

// The replacement of one macro body (the text between "&[" and ";").
std::wstring ExpandMacro(const std::wstring& body, const TXIniDocument& presetDocument);

}  // namespace zv
