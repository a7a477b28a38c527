/*
 * Opens configuration files for reading without failing the caller: what cannot be loaded becomes
 * an empty document, which yields defaults.
 */
#include "config/ConfigDocument.h"

namespace zv {

std::unique_ptr<TXIniDocument> OpenConfigForReading(FileSystem& files, const std::wstring& path, bool* unreadable) {
  std::unique_ptr<TXIniDocument> doc = LoadXIni(files, path);
  if (unreadable) *unreadable = !doc;
  if (!doc) doc = std::make_unique<TXIniDocument>();
  doc->AutoSave = false;
  doc->Mode = ReadMode;
  return doc;
}

TStringList ReadActionList(TXIniDocument& doc, const std::wstring& section) {
  TStringList lines;
  // In WriteMode the Exchange calls write instead of reading.
  doc.Mode = ReadMode;
  doc.SelectSection(section);
  doc.ExchangeSectionLines(lines);
  return lines;
}

}  // namespace zv
