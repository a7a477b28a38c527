#include "wrappers/WatchedFileSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/MemoryFileSystem.h"

namespace zv {
namespace {

#ifdef _WIN32
const std::wstring kRoot = L"C:\\w\\";
#else
const std::wstring kRoot = L"/w/";
#endif

// Writes down each hook as "file NAME", "folder NAME", "gone NAME",
// "link NAME" or "delete NAME", a file's hook with the file's bytes at that
// moment ("=" and nothing when there is none); takes deleted files away
// itself when asked.
class HookLog : public WatchedFileSystem {
 public:
  using WatchedFileSystem::WatchedFileSystem;

  std::vector<std::wstring> hooks;
  bool takeDeletions = false;

 private:
  void Note(const wchar_t* hook, const std::wstring& path) { hooks.push_back(hook + path.substr(kRoot.size())); }
  void NoteFile(const wchar_t* hook, const std::wstring& path) {
    std::string bytes;
    inner_.ReadWholeFile(path, bytes);
    Note(hook, path);
    hooks.back() += L"=" + std::wstring(bytes.begin(), bytes.end());
  }
  void BeforeFileChange(const std::wstring& path) override { NoteFile(L"file ", path); }
  void BeforeFolderCreated(const std::wstring& path) override { Note(L"folder ", path); }
  void BeforeFolderRemoved(const std::wstring& path, bool link) override { Note(link ? L"link " : L"gone ", path); }
  bool TookDeletedFile(const std::wstring& path) override {
    NoteFile(L"delete ", path);
    return takeDeletions && inner_.CopySingleFile(path, path + L".taken", true) == CopyResult::kCopied &&
           inner_.DeleteSingleFile(path);
  }
};

// Every step that changes something is heard before it is taken (the file
// still holds its old bytes), by the hook that fits it; a step that changes
// nothing is not heard at all.
TEST(WatchedFileSystem, EachChangeReachesItsHookFirst) {
  struct Case {
    const char* step;
    std::function<bool(FileSystem&)> run;
    std::vector<std::wstring> hooks;
  } cases[] = {
      {"write", [](FileSystem& f) { return f.WriteFileAtomic(kRoot + L"a", "new"); }, {L"file a=old"}},
      {"append", [](FileSystem& f) { return f.AppendToFile(kRoot + L"a", "more"); }, {L"file a=old"}},
      {"append a file",
       [](FileSystem& f) { return f.AppendFileContents(kRoot + L"a", kRoot + L"n", true); },
       {L"file n="}},
      {"copy over",
       [](FileSystem& f) { return f.CopySingleFile(kRoot + L"a", kRoot + L"b", false) == CopyResult::kCopied; },
       {L"file b=b"}},
      {"copy that may not replace",
       [](FileSystem& f) { return f.CopySingleFile(kRoot + L"a", kRoot + L"b", true) == CopyResult::kTargetExists; },
       {}},
      // The memory file system cannot rename (the caller would copy); the
      // hooks are heard all the same.
      {"move",
       [](FileSystem& f) {
         f.MoveSingleFile(kRoot + L"a", kRoot + L"m");
         return true;
       },
       {L"file a=old", L"file m="}},
      {"empty", [](FileSystem& f) { return f.CreateEmptyFile(kRoot + L"a", true); }, {L"file a=old"}},
      {"empty file made only where none is", [](FileSystem& f) { return !f.CreateEmptyFile(kRoot + L"a", false); }, {}},
      {"new folder", [](FileSystem& f) { return f.CreateFolder(kRoot + L"g"); }, {L"folder g"}},
      {"folder removed", [](FileSystem& f) { return f.RemoveEmptyFolder(kRoot + L"d"); }, {L"gone d"}},
      {"delete", [](FileSystem& f) { return f.DeleteSingleFile(kRoot + L"a"); }, {L"delete a=old"}},
      {"read",
       [](FileSystem& f) {
         std::string bytes;
         return f.ReadWholeFile(kRoot + L"a", bytes) == ReadResult::kOk;
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    MemoryFileSystem memory;
    ASSERT_TRUE(CreateFolderPath(memory, kRoot));
    ASSERT_TRUE(memory.WriteFileAtomic(kRoot + L"a", "old") && memory.WriteFileAtomic(kRoot + L"b", "b") &&
                memory.CreateFolder(kRoot + L"d"));
    HookLog watched(memory);
    EXPECT_TRUE(c.run(watched));
    EXPECT_EQ(watched.hooks, c.hooks);
  }
}

// A hook that takes a deleted file away itself is the deletion: the file
// system below is not asked again, and the call succeeds.
TEST(WatchedFileSystem, AFileTheHookTookAwayCountsAsDeleted) {
  for (const bool take : {false, true}) {
    SCOPED_TRACE(take);
    MemoryFileSystem memory;
    ASSERT_TRUE(CreateFolderPath(memory, kRoot) && memory.WriteFileAtomic(kRoot + L"a", "x"));
    HookLog watched(memory);
    watched.takeDeletions = take;
    EXPECT_TRUE(watched.DeleteSingleFile(kRoot + L"a"));
    EXPECT_FALSE(memory.FileExists(kRoot + L"a"));
    EXPECT_EQ(memory.FileExists(kRoot + L"a.taken"), take);
  }
}

}  // namespace
}  // namespace zv
