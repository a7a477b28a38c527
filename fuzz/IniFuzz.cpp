// The INI document on any bytes: loading must give the sections that
// decoding first gives, a save must load back to the same sections, and a
// second save must give the same bytes. A few changes named by the file's
// own sections and keys must keep that true.

#include "FuzzSupport.h"
#include "foundation/TextEncoding.h"

namespace zv::fuzz {
namespace {

std::unique_ptr<TXIniDocument> Loaded(std::string_view bytes) {
  auto doc = std::make_unique<TXIniDocument>();
  doc->AutoSave = false;
  ParseXIniBytes(*doc, bytes);
  return doc;
}

void CheckSplitLikeDecodedText(const TXIniDocument& doc, std::string_view bytes) {
  size_t mark = 0;
  const TTextEncoding encoding = DetectTextEncoding(bytes, &mark);
  TXIniDocument decoded;
  decoded.AutoSave = false;
  ParseXIniText(decoded, DecodeText(bytes.substr(mark), encoding));
  Require(SameSections(doc, decoded), "the bytes and their decoded text give different sections");
}

void CheckRoundTrip(const TXIniDocument& doc) {
  const std::string saved = doc.EncodedText();
  const auto reloaded = Loaded(saved);
  Require(SameSections(doc, *reloaded), "a saved document loads back with other sections");
  Require(reloaded->EncodedText() == saved, "a second save gives other bytes");
}

// Every section and key is found at or before its own place.
void CheckLookups(const TXIniDocument& doc) {
  for (int32_t i = 0; i <= doc.LastSectionIndex(); ++i) {
    const int32_t found = doc.FindSection(doc.GetSectionName(i));
    Require(found >= 0 && found <= i, "a section is not found by its own name");
    const TXIniSection& section = doc.Sections()[static_cast<size_t>(i)];
    for (size_t j = 1; j < section.LineCount(); ++j) {
      const std::wstring line = section.Line(j);
      const std::wstring name(line.substr(0, line.find(L'=')));
      const int32_t key = doc.FindKey(i, name);
      Require(key >= 1 && static_cast<size_t>(key) <= j, "a key is not found by its own name");
    }
  }
}

// Changes named by the document's own contents, in both letter-case modes.
void Change(TXIniDocument& doc) {
  const int32_t last = doc.LastSectionIndex();
  for (int32_t i = 0; i <= last; ++i) {
    const std::wstring name = doc.GetSectionName(i);
    std::wstring key, value;
    doc.ReadLine(i, 1, key, value);
    doc.WriteValue(i, key, value + L"x");
    doc.RenameKey(i, key, key + L"y");
    doc.WriteSectionValue(name + L"z", key, value);
    if (i % 3 == 1) doc.DeleteKey(i, key + L"y");
    if (i % 5 == 2) doc.RenameSection(i, CommentedSectionMark + name);
    doc.CaseSensitive = !doc.CaseSensitive;
  }
  if (doc.LastSectionIndex() > 1) doc.DeleteSection(1);
}

}  // namespace
}  // namespace zv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv::fuzz;
  const std::string_view bytes = BytesOf(data, size);
  const auto doc = Loaded(bytes);
  CheckSplitLikeDecodedText(*doc, bytes);
  CheckLookups(*doc);
  CheckRoundTrip(*doc);
  Change(*doc);
  CheckRoundTrip(*doc);
  return 0;
}
