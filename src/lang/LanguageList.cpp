/*
 * Finds the language files in a folder and builds the sorted list to choose from, with the current
 * language selected. The two functions are independent: the caller passes the names from one to
 * the other.
 */
#include "lang/LanguageList.h"

#include <algorithm>

#include "foundation/TextUtils.h"
#include "platform/FileSystem.h"

namespace zv {
namespace {

constexpr wchar_t kLanguageMask[] = L"*.lng";
constexpr size_t kExtensionLength = 4;  // ".lng"

// Names that differ only in case are ordered by character code, so the list does not depend on
// listing order: "German" comes before "german".
bool SortsBefore(const std::wstring& a, const std::wstring& b) {
  const int order = CompareNoCase(a, b);
  return order != 0 ? order < 0 : a < b;
}

}  // namespace

TLanguageList BuildLanguageList(std::vector<std::wstring> names, const std::wstring& language,
                                const std::wstring& notSetText) {
  std::sort(names.begin(), names.end(), SortsBefore);
  TLanguageList list;
  list.Entries.push_back(notSetText);
  list.Entries.insert(list.Entries.end(), names.begin(), names.end());
  if (language.empty()) return list;
  // Starts after entry 0, so a language file named like the "not set" text can still be selected.
  for (size_t i = 1; i < list.Entries.size(); ++i) {
    if (SameTextNoCase(list.Entries[i], language)) {
      list.Selected = i;
      break;
    }
  }
  return list;
}

std::vector<std::wstring> ListLanguageFiles(FileSystem& files, const std::wstring& folder) {
  std::vector<std::wstring> names;
  if (folder.empty() || !files.FolderExists(folder)) return names;
  // The mask ensures the name has at least the four characters cut off: "German.lng" has 10, and
  // the first 6 are kept.
  for (const FolderEntry& entry : ListFolder(files, folder))
    if (!entry.isFolder && WildcardMatch(entry.name, kLanguageMask))
      names.push_back(entry.name.substr(0, entry.name.size() - kExtensionLength));
  return names;
}

}  // namespace zv
