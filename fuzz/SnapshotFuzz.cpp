// The snapshot reader on any bytes: a snapshot it reads is written back as
// one that reads to the same state (the same bytes the second time), and
// the check a capture makes before trusting it gives the same verdict on
// both. A snapshot it trusts names nothing outside what it watched.

#include "FuzzSupport.h"
#include "capture/SnapshotCheck.h"
#include "capture/SnapshotFile.h"
#include "foundation/PathUtils.h"

namespace {

// No part of a trusted entry leads out of its folder.
bool StaysInside(const std::wstring& entry) {
  std::wstring part;
  for (const wchar_t c : entry + zv::kSep) {
    if (c != zv::kSep) {
      part += c;
      continue;
    }
    if (part.empty() || part == L"..") return false;
    part.clear();
  }
  return !zv::IsAbsolutePath(entry);
}

void RequireInside(const zv::Snapshot& snapshot) {
  for (const zv::Watch& watch : snapshot.watches) {
    for (const auto& [entry, state] : watch.files) zv::fuzz::Require(StaysInside(entry), "a trusted file lies outside");
    for (const auto* entries : {&watch.folders, &watch.skipped})
      for (const std::wstring& entry : *entries) zv::fuzz::Require(StaysInside(entry), "a trusted folder lies outside");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  using namespace zv::fuzz;
  const std::optional<Snapshot> read = ParseSnapshot(BytesOf(data, size));
  if (!read) return 0;
  const std::optional<std::wstring> fault = SnapshotFault(*read);
  if (!fault) RequireInside(*read);
  const std::string written = FormatSnapshot(*read);
  const std::optional<Snapshot> again = ParseSnapshot(written);
  Require(again.has_value(), "a written snapshot is not read");
  Require(FormatSnapshot(*again) == written, "a snapshot written twice differs");
  Require(SnapshotFault(*again).has_value() == fault.has_value(), "a written snapshot is judged otherwise");
  return 0;
}
