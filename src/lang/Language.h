#pragma once
// Loading a language file (.lng): every interface text and log message,
// translated where the file has it, English otherwise.

#include <array>
#include <string>

#include "config/ZvTypeDefs.h"
#include "foundation/XIniFile.h"
#include "lang/LanguageTexts.h"
#include "progress/LogMessages.h"

namespace zv {

struct TLanguage {
  // The file's header keys, before its first section.
  std::wstring Name;
  std::wstring Author;
  std::wstring Modified;
  std::wstring LCID = L"0";  // decimal

  std::array<std::wstring, kLanguageTextCount> Texts;
  TLogMessages LogMessages;

  const std::wstring& Text(LanguageText id) const { return Texts[id]; }
  // "> " + the free presets text + " <": the title of the free presets node.
  std::wstring FreePresetsTitle() const;
  // A context-menu entry: the text followed by its fixed shortcut suffix
  // ("\tEnter", "\tF4", ...); other texts come back as they are.
  std::wstring MenuCaption(LanguageText id) const;
};

// Every English default; LCID "0".
TLanguage EnglishLanguage();

// Every text of `doc` (the language file), the English default where a
// section or key is missing. Sections and keys are matched without letter
// case whatever the document's setting.
TLanguage ReadLanguage(TXIniDocument& doc);

// Loads config.LanguagesDirectory + name + ".lng". An empty name, a missing
// file or one that cannot be read gives the English texts. Sets
// config.LanguageLCID to the file's LCID and clears the cached answers of
// IsRussianSpeaking.
// The file is never written.
TLanguage LoadLanguage(FileSystem& files, TMainConfiguration& config, const std::wstring& name);

}  // namespace zv
