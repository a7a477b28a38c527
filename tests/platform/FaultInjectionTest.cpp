#include <gtest/gtest.h>

#include "foundation/XIniFile.h"
#include "platform/HostFiles.h"
#include "support/TempDir.h"

namespace zv {
namespace {

using test::TempDir;

std::vector<std::wstring> Names(const std::wstring& folder) {
  std::vector<std::wstring> names;
  for (const FolderEntry& entry : ListFolder(SystemFileSystem(), folder)) names.push_back(entry.name);
  return names;
}

const std::string kOld = "[Old]\r\nk=1\r\n\r\n";
const std::string kNew = "[New]\r\nkey=a longer value\r\n\r\n";

// A failure at any byte, and at the replace step, leaves the old file as it
// was (or no file, when there was none) and no temporary file beside it.
TEST(WriteFaults, EveryFailedWriteKeepsTheOldFile) {
  for (const bool existed : {true, false}) {
    for (size_t at = 0; at <= kNew.size(); ++at) {
      SCOPED_TRACE(testing::Message() << "existed " << existed << ", fails at byte " << at);
      TempDir dir;
      if (existed) dir.WriteBytes(L"t.ini", kOld);
      WriteFaults faults;
      // The last round fails at the replace step, after every byte was written.
      if (at < kNew.size())
        faults.failAtByte = at;
      else
        faults.failReplace = true;
      EXPECT_FALSE(NewFaultySystemFileSystem(faults)->WriteFileAtomic(dir.Path(L"t.ini"), kNew));
      if (existed) {
        EXPECT_EQ(dir.ReadBytes(L"t.ini"), kOld);
        EXPECT_EQ(Names(dir.path()), std::vector<std::wstring>{L"t.ini"});
      } else {
        EXPECT_TRUE(Names(dir.path()).empty());
      }
    }
  }
}

// The document's Save reports the failure, clears Modified all the same, and
// the next save writes the whole text.
TEST(WriteFaults, FailedSaveOfADocumentLeavesTheFileForTheNextSave) {
  TempDir dir;
  dir.WriteBytes(L"t.ini", kOld);
  WriteFaults faults;
  faults.failAtByte = 5;
  const auto files = NewFaultySystemFileSystem(faults);
  auto doc = OpenXIni(*files, dir.Path(L"t.ini"), true, false);
  ASSERT_TRUE(doc);
  doc->WriteValue(1, L"k", L"2");
  EXPECT_FALSE(doc->Save());
  EXPECT_FALSE(doc->Modified);
  EXPECT_EQ(dir.ReadBytes(L"t.ini"), kOld);
  faults = WriteFaults();
  EXPECT_TRUE(doc->Save());
  EXPECT_EQ(dir.ReadBytes(L"t.ini"), "[Old]\r\nk=2\r\n\r\n");
}

}  // namespace
}  // namespace zv
