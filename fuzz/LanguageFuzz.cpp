// Language files: any bytes loaded as a document and read as a language;
// every log message, used as the pattern it is, formats without harm.

#include "FuzzSupport.h"
#include "lang/Language.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  using namespace zv::fuzz;
  TXIniDocument doc;
  doc.AutoSave = false;
  ParseXIniBytes(doc, BytesOf(data, size));
  const TLanguage language = ReadLanguage(doc);
  for (const std::wstring& pattern : language.LogMessages) {
    const std::wstring line = FormatLogMessage(pattern, L"%s%d%n");
    Require(line.size() <= pattern.size() + 6, "a message grew more than its argument");
  }
  for (int id = 0; id < kLanguageTextCount; ++id) language.MenuCaption(static_cast<LanguageText>(id));
  language.FreePresetsTitle();
  return 0;
}
