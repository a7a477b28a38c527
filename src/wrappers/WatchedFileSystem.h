#pragma once
// The base of the file system wrappers that must see every writing step
// before it is taken (the change recorder of a report, the journal): each
// step that changes something reaches one of the hooks first, then the file
// system below. A copy that may not replace an existing target, or an empty
// file made only where none is, changes nothing there and reaches no hook.

#include "wrappers/FileSystemWrapper.h"

namespace zv {

class WatchedFileSystem : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;

  // Reads change nothing, so large ones go straight below too.
  ReadResult ReadWholeFileLarge(const std::wstring& path, TLargeBuffer& bytes) final {
    return inner_.ReadWholeFileLarge(path, bytes);
  }
  bool WriteFileAtomic(const std::wstring& path, std::string_view bytes) final;
  bool AppendToFile(const std::wstring& path, std::string_view bytes) final;
  bool AppendFileContents(const std::wstring& source, const std::wstring& target, bool createTarget) final;
  bool CreateFolder(const std::wstring& path) final;
  CopyResult CopySingleFile(const std::wstring& source, const std::wstring& target, bool failIfExists) final;
  bool DeleteSingleFile(const std::wstring& path) final;
  bool MoveSingleFile(const std::wstring& source, const std::wstring& target) final;
  bool RemoveEmptyFolder(const std::wstring& path) final;
  bool RemoveFolderLink(const std::wstring& path) final;
  bool CreateEmptyFile(const std::wstring& path, bool truncate) final;

 protected:
  // Before a file is written, replaced, appended to, emptied or made, and
  // before a move takes it away or puts one in its place.
  virtual void BeforeFileChange(const std::wstring& path) = 0;
  virtual void BeforeFolderCreated(const std::wstring& path) = 0;
  // Before a folder, or a link to one (`link`), is removed.
  virtual void BeforeFolderRemoved(const std::wstring& path, bool link) = 0;
  // Before a file is deleted. True when the hook took the file away itself
  // (the journal moves it into its entry): that is then the deletion.
  virtual bool TookDeletedFile(const std::wstring& path) {
    BeforeFileChange(path);
    return false;
  }
};

}  // namespace zv
