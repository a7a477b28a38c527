// Journal manifests, the file undo trusts: any bytes parse without a crash
// and are judged without one; the records read from them, written again
// and sealed, read back the same and sealed.

#include "FuzzSupport.h"
#include "journal/EntryTrust.h"
#include "journal/JournalFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  using namespace zv::fuzz;
  const ParsedManifest parsed = ParseJournalManifest(BytesOf(data, size));
  Require(parsed.check != ManifestCheck::kBroken || parsed.records.empty(), "a broken manifest gave records");
  JournalEntryInfo entry{1, L"/journal/1/", parsed.records, parsed.check};
  EntryDistrust(entry);

  std::string lines;
  for (const JournalRecord& record : parsed.records) lines += FormatJournalLine(record);
  const ParsedManifest again = ParseJournalManifest(ManifestSeal().Sealed(lines));
  Require(again.check == ManifestCheck::kSealed, "a sealed manifest is not read as sealed");
  Require(again.records.size() == parsed.records.size(), "records were lost on their way through a manifest");
  for (size_t i = 0; i < again.records.size(); ++i)
    Require(again.records[i].kind == parsed.records[i].kind && again.records[i].fields == parsed.records[i].fields,
            "a record changed on its way through a manifest");
  return 0;
}
