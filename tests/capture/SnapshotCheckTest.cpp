// A snapshot changed by hand or damaged is refused before a capture trusts
// it: entries outside their watched folder or key, paths that are not
// whole, hashes that are no hashes, and copies that are not what it
// recorded.

#include <gtest/gtest.h>

#include "capture/SnapshotCheck.h"
#include "foundation/PathUtils.h"
#include "platform/MemoryFileSystem.h"

namespace zv {
namespace {

const std::wstring kS(1, kSep);
#ifdef _WIN32
const std::wstring kRoot = L"C:" + kS;
#else
const std::wstring kRoot = kS;
#endif
// Entries recorded with this hash have size 4, the length of "data".
const std::wstring kHash = TextHash("data");

// This watch is sound as it stands. The tests change one thing in a copy of it, so a refusal can
// only come from that change.
Watch Folder() {
  Watch watch;
  watch.kind = WatchKind::kFolder;
  watch.path = kRoot + L"home" + kS + L"W" + kS;
  watch.exists = true;
  watch.files[L"sub" + kS + L"x.txt"] = {4, 0, kHash};
  watch.folders = {L"sub"};
  return watch;
}

TEST(SnapshotCheck, EntriesOutsideTheWatchedThingAreRefused) {
  const struct {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the cases use nothing but
    // the constants of this namespace.
    void (*tamper)(Watch& watch);
  } cases[] = {
      {"file above the folder", [](Watch& w) { w.files[L".." + kS + L"outside.txt"] = {4, 0, kHash}; }},
      {"file through a dot part", [](Watch& w) { w.files[L"sub" + kS + L"." + kS + L"x"] = {4, 0, kHash}; }},
      {"absolute file", [](Watch& w) { w.files[kS + L"etc" + kS + L"passwd"] = {4, 0, kHash}; }},
      {"folder above the folder", [](Watch& w) { w.folders.insert(L"sub" + kS + L".." + kS + L".."); }},
      {"folder with an empty part", [](Watch& w) { w.folders.insert(L"a" + kS + kS + L"b"); }},
      {"folder ending with a separator", [](Watch& w) { w.folders.insert(L"a" + kS); }},
      {"link above the folder", [](Watch& w) { w.skipped.insert(L".."); }},
      {"hash naming another file", [](Watch& w) { w.files[L"y"] = {4, 0, L".." + kS + L".." + kS + L"x"}; }},
      {"watched path with a dot-dot part", [](Watch& w) { w.path = kRoot + L"home" + kS + L".." + kS + L"etc" + kS; }},
      {"relative watched path", [](Watch& w) { w.path = L"W" + kS; }},
      {"watched folder without its separator", [](Watch& w) { w.path.pop_back(); }},
#ifdef _WIN32
      {"slash as a separator", [](Watch& w) { w.files[L"a/../../x"] = {4, 0, kHash}; }},
      {"stream or drive", [](Watch& w) { w.files[L"C:x"] = {4, 0, kHash}; }},
#endif
  };
  // The untouched watch has to pass first; otherwise a check that refuses everything would satisfy
  // all the cases below.
  EXPECT_FALSE(SnapshotFault({L"", {Folder()}}));
  for (const auto& c : cases) {
    Watch watch = Folder();
    c.tamper(watch);
    // The tampered watch stands behind a sound one, so looking at the first watch alone is not
    // enough.
    EXPECT_TRUE(SnapshotFault({L"", {Folder(), watch}})) << c.name;
  }
}

TEST(SnapshotCheck, KeysOutsideTheWatchedKeyAreRefused) {
  Watch key;
  key.kind = WatchKind::kRegistry;
  key.path = L"HKEY_CURRENT_USER\\Software\\W";
  // Indexing creates the key without values; only its name matters here.
  key.keys[L"Sub\\Deeper"];
  EXPECT_FALSE(SnapshotFault({L"", {key}}));
  // A separator at the start, at the end or doubled leaves an empty part in the key's name.
  for (const wchar_t* bad : {L"\\Sub", L"Sub\\", L"Sub\\\\x"}) {
    Watch tampered = key;
    tampered.keys[bad];
    EXPECT_TRUE(SnapshotFault({L"", {tampered}})) << bad;
  }
  key.path = L"NoRoot\\Software";
  EXPECT_TRUE(SnapshotFault({L"", {key}}));
}

TEST(SnapshotCheck, CopiesThatDifferFromTheRecordAreFound) {
  MemoryFileSystem files;
  const std::wstring snapshot = kS + L"s.snap";
  // The folder's own sub entry and same-bytes.txt share one hash, so the single stored copy of
  // "data" serves both and neither may be reported.
  Watch watch = Folder();
  watch.files[L"same-bytes.txt"] = {4, 0, kHash};
  watch.files[L"changed.txt"] = {7, 0, TextHash("changed")};
  watch.files[L"missing.txt"] = {7, 0, TextHash("missing")};
  watch.files[L"shorter.txt"] = {3, 0, TextHash("abc")};
  files.PutFile(StoredCopyPath(snapshot, kHash), "data");
  // The copy is filed under the hash of "changed" but holds 8 bytes where 7 were recorded. For
  // missing.txt no copy is stored at all.
  files.PutFile(StoredCopyPath(snapshot, TextHash("changed")), "tampered");
  // Two bytes are stored where the record says three.
  files.PutFile(StoredCopyPath(snapshot, TextHash("abc")), "ab");
  const std::vector<std::wstring> damaged = DamagedCopies(files, snapshot, {L"", {watch}});
  ASSERT_EQ(damaged.size(), 3u);
  // The messages are joined so that the test does not depend on their order.
  const std::wstring all = damaged[0] + damaged[1] + damaged[2];
  for (const wchar_t* name : {L"changed.txt is not what", L"missing.txt is missing", L"shorter.txt is not what"})
    EXPECT_NE(all.find(name), std::wstring::npos) << name;
}

}  // namespace
}  // namespace zv
