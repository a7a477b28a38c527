/*
 * Walks an entry's records from last to first and reverses each through the file system or the
 * registry. The constructor first gathers the states noted at the application's end, so that a
 * file changed since can be told apart before it is touched. Steps report their own outcome and
 * count it as restored or left; one that finds nothing to do stays silent. A step that fails does
 * not stop the ones after it.
 */
#include "journal/Undo.h"

#include <map>
#include <set>

#include "journal/EntryTrust.h"
#include "journal/JournalRegistry.h"
#include "platform/regstore/RegFileFormat.h"
#include "platform/PathKeys.h"

namespace zv {
namespace {

// The state as a kAfter line gives it.
std::wstring StateOf(FileSystem& files, const std::wstring& path) {
  // `bytes` stays empty for a folder, which is not read. A file whose read gives anything but kOk
  // counts as not existing.
  std::string bytes;
  const bool isFolder = files.FolderExists(path);
  const bool exists = isFolder || files.ReadWholeFile(path, bytes) == ReadResult::kOk;
  return FileStateText(exists, isFolder, bytes);
}

// Serves one run: the counts and touched paths are not reset. It keeps references to the entry and
// to `report`, so both must outlive it.
class Undoer {
 public:
  Undoer(const JournalEntryInfo& entry, FileSystem& files, RegistryService* registry, bool force,
         const std::function<void(const std::wstring&)>& report)
      : entry_(entry), files_(files), registry_(registry), force_(force), report_(report) {
    // Paths go through PathKeyOf here and at each lookup, so both sides compare the same form. If
    // a path has several kAfter lines, the last one counts.
    for (const JournalRecord& record : entry.records)
      if (record.kind == JournalKind::kAfter) after_[PathKeyOf(record.Field(0))] = record.Field(1);
  }

  UndoResult Run() {
    // This comes before any record is looked at. A refused entry still counts one thing left, for
    // the line that says why.
    if (const auto distrust = EntryDistrust(entry_)) {
      result_.refused = true;
      Left(L"entry " + std::to_wstring(entry_.id) + L" " + *distrust + L"; nothing of it is undone.");
      return result_;
    }
    // Backwards, because later changes rest on earlier ones: for a new folder D and then a new
    // file D\a, the file is deleted first, which leaves D empty and removable. In the same way a
    // removed folder is made again before the files deleted from it are restored.
    for (auto it = entry_.records.rbegin(); it != entry_.records.rend(); ++it) UndoRecord(*it);
    if (registry_) registry_->Flush();
    return result_;
  }

 private:
  void Done(const std::wstring& text) {
    ++result_.restored;
    report_(L"Undo: " + text);
  }
  // A path this undo changed is in the state an older record expects, not
  // the one the application left it in.
  void DoneWith(const std::wstring& path, const std::wstring& text) {
    touched_.insert(PathKeyOf(path));
    Done(text);
  }
  void Left(const std::wstring& text) {
    ++result_.left;
    report_(L"Undo: " + text);
  }

  // Kinds that cannot be undone still go through Left, so the user sees them in the report and in
  // the count.
  void UndoRecord(const JournalRecord& record) {
    switch (record.kind) {
      case JournalKind::kFile: return RestoreFile(record.Field(0), record.Field(1), record.Field(2));
      case JournalKind::kNewFile: return RemoveNewFile(record.Field(0));
      case JournalKind::kNewFolder: return RemoveNewFolder(record.Field(0));
      case JournalKind::kGoneFolder: return RestoreFolder(record.Field(0));
      case JournalKind::kFolderLink: return Left(L"the folder link " + record.Field(0) + L" cannot be put back.");
      case JournalKind::kValue: return RestoreValue(record.Field(0), record.Field(1), record.Field(2));
      case JournalKind::kNewKey: return RemoveNewKey(record.Field(0));
      case JournalKind::kGoneKey: return RestoreKey(record.Field(0), record.Field(1), record.Field(2));
      case JournalKind::kLost:
        return Left(L"the journal could not save " + record.Field(0) + L"; it cannot be put back.");
      case JournalKind::kProcess:
        return Left(L"cannot be undone: " + record.Field(1) + L" was " + record.Field(0) + L".");
      // The remaining kinds describe the entry and change nothing. The kAfter lines were already
      // used by the constructor.
      default: return;
    }
  }

  // A path the application left in a state noted at its end that no longer
  // holds was changed since. An entry cut off by a crash noted no states.
  bool ChangedSince(const std::wstring& path) {
    // Takes the path out of the comparison when forced or already changed by this undo. Otherwise,
    // with "file" and hash A noted at the end, a file that now hashes to B is reported and left. A
    // path without a noted state counts as unchanged.
    if (force_ || touched_.contains(PathKeyOf(path))) return false;
    const auto it = after_.find(PathKeyOf(path));
    if (it == after_.end() || it->second == StateOf(files_, path)) return false;
    Left(path + L" was changed since the preset was applied; it is left as it is (/force puts it back).");
    return true;
  }

  // The same lock as the INI commands take, held from the look at the file
  // to its change, so that a run changing it meanwhile is not undone unseen.
  std::unique_ptr<FileLock> Lock(const std::wstring& path) {
    // Reports the failure itself, so callers only have to return on null.
    auto lock = files_.LockForChange(path);
    if (!lock) Left(path + L" is being changed by another run; it is left as it is.");
    return lock;
  }

  // The bytes of a saved copy, when they are the ones the journal saved.
  bool ReadCopy(const std::wstring& copy, const std::wstring& hash, const std::wstring& what, std::string& bytes) {
    // Both failures are reported here, with `what` naming the thing to be restored and not the
    // copy. The hash is taken from the bytes handed back, so the caller writes what was checked.
    if (files_.ReadWholeFile(copy, bytes) != ReadResult::kOk) {
      Left(L"the saved copy of " + what + L" is missing; it is left as it is.");
      return false;
    }
    if (HashText(bytes) == hash) return true;
    Left(L"the saved copy of " + what + L" is not the one the journal saved; it is left as it is.");
    return false;
  }

  // A missing file is made by a copy of the saved one, with its permissions
  // (the copy stays, so the entry can be undone again).
  void RestoreFile(const std::wstring& path, const std::wstring& copy, const std::wstring& hash) {
    // The lock has to stay a named variable: it is held until the method returns, past the write
    // below.
    const auto lock = Lock(path);
    std::string bytes;
    // The order matters: without the lock the file is not looked at, and a changed file is left
    // without reading its copy. Each of the three reports its own reason, so there is one line at
    // most.
    if (!lock || ChangedSince(path) || !ReadCopy(copy, hash, path, bytes)) return;
    const bool restored = files_.FileExists(path) ? files_.WriteFileAtomic(path, bytes)
                                                  : files_.CopySingleFile(copy, path, true) == CopyResult::kCopied;
    if (restored) DoneWith(path, L"restored " + path);
    else Left(path + L" could not be restored.");
  }

  void RemoveNewFile(const std::wstring& path) {
    const auto lock = Lock(path);
    // A file that is already gone needs no work and is not counted. That holds only once
    // ChangedSince lets it pass: if the entry noted bytes for it and it was deleted later, it is
    // reported as changed.
    if (!lock || ChangedSince(path) || !files_.FileExists(path)) return;
    if (files_.DeleteSingleFile(path)) DoneWith(path, L"deleted " + path);
    else Left(path + L" could not be deleted.");
  }

  void RemoveNewFolder(const std::wstring& path) {
    if (!files_.FolderExists(path)) return;
    // Being empty is the whole test for a folder; neither the noted state nor `force` plays a
    // part. A folder that cannot be listed is treated as not empty.
    const auto listing = files_.TryListFolder(path);
    if (!listing || !listing->empty())
      return Left(L"the folder " + path + L" is not empty; it is left as it is.");
    if (files_.RemoveEmptyFolder(path)) DoneWith(path, L"removed the folder " + path);
    else Left(L"the folder " + path + L" could not be removed.");
  }

  void RestoreFolder(const std::wstring& path) {
    if (files_.FolderExists(path)) return;
    if (CreateFolderPath(files_, path)) DoneWith(path, L"made the folder " + path);
    else Left(L"the folder " + path + L" could not be made.");
  }

  // Gives null without a registry, for an unknown root or when the key cannot be made. A path that
  // is only a root gives the root key itself. Creating instead of opening lets a value return even
  // if its key is gone by now.
  std::unique_ptr<RegistryKey> CreateRegistryPath(const std::wstring& path) {
    const RegistryPath parts = SplitRegistryPath(path);
    auto key = parts.root && registry_ ? registry_->RootKey(parts.root->key) : nullptr;
    if (!key || parts.rest.empty()) return key;
    return key->CreateKey(parts.rest);
  }

  void RestoreValue(const std::wstring& path, const std::wstring& name, const std::wstring& line) {
    if (!registry_) return Left(L"no registry to put back " + path + L"\\" + name + L".");
    // An empty line means there was no value before, so undoing is deleting. If the key or the
    // value is already missing, nothing is done or counted.
    if (line.empty()) {
      auto key = OpenRegistryPath(*registry_, path, kKeyAllAccess);
      if (!key || !ReadRegValue(*key, name)) return;
      if (key->DeleteValue(name)) Done(L"deleted the value " + path + L"\\" + name);
      else Left(L"the value " + path + L"\\" + name + L" could not be deleted.");
      return;
    }
    std::wstring parsedName;
    RegistryValue value;
    // The line is parsed before the key is created, so an unreadable line leaves no new key
    // behind. The name comes from the record; the parsed one is not used.
    auto key = ParseRegValueLine(line, parsedName, value) ? CreateRegistryPath(path) : nullptr;
    if (key && key->SetValue(name, value)) Done(L"restored the value " + path + L"\\" + name);
    else Left(L"the value " + path + L"\\" + name + L" could not be restored.");
  }

  void RemoveNewKey(const std::wstring& path) {
    if (!registry_) return;
    auto key = OpenRegistryPath(*registry_, path, kKeyRead);
    if (!key) return;
    // Values the entry added later were deleted by earlier steps, so what is found here came from
    // elsewhere or could not be removed. A list that cannot be read counts as not empty.
    const auto subKeys = key->SubKeyNames();
    const auto values = key->ValueNames();
    if (!subKeys || !values || !subKeys->empty() || !values->empty())
      return Left(L"the key " + path + L" is not empty; it is left as it is.");
    // Closed before the delete, since Windows keeps a deleted key until its last handle is closed.
    key.reset();
    const size_t sep = path.find_last_of(L'\\');
    auto parent = OpenRegistryPath(*registry_, path.substr(0, sep), kKeyAllAccess);
    if (parent && parent->DeleteSubKey(path.substr(sep + 1))) Done(L"deleted the key " + path);
    else Left(L"the key " + path + L" could not be deleted.");
  }

  void RestoreKey(const std::wstring& path, const std::wstring& copy, const std::wstring& hash) {
    std::string bytes;
    std::vector<std::pair<std::wstring, RegistryValue>> values;
    if (!ReadCopy(copy, hash, L"the key " + path, bytes)) return;
    if (!ParseRegKeyFile(bytes, path, values))
      return Left(L"the saved copy of the key " + path + L" cannot be read; it is left as it is.");
    auto key = CreateRegistryPath(path);
    bool ok = key != nullptr;
    // After the first failure `ok` stays false and no further value is set. The values set before
    // it remain, and the key is reported as not restored.
    for (const auto& [name, value] : values) ok = ok && key->SetValue(name, value);
    if (ok) Done(L"restored the key " + path);
    else Left(L"the key " + path + L" could not be restored.");
  }

  const JournalEntryInfo& entry_;
  FileSystem& files_;
  RegistryService* registry_;
  bool force_;
  const std::function<void(const std::wstring&)>& report_;
  std::map<std::wstring, std::wstring> after_;
  std::set<std::wstring> touched_;
  UndoResult result_;
};

}  // namespace

UndoResult UndoEntry(const JournalEntryInfo& entry, FileSystem& files, RegistryService* registry, bool force,
                     const std::function<void(const std::wstring&)>& report) {
  return Undoer(entry, files, registry, force, report).Run();
}

// Only looks: it takes no locks and changes nothing, so a file may still change before an undo
// runs. A path noted as "missing" that exists again is listed too.
std::vector<std::wstring> PathsChangedSince(const JournalEntryInfo& entry, FileSystem& files) {
  std::vector<std::wstring> changed;
  for (const JournalRecord& record : entry.records)
    if (record.kind == JournalKind::kAfter && record.Field(1) != StateOf(files, record.Field(0)))
      changed.push_back(record.Field(0));
  return changed;
}

}  // namespace zv
