#pragma once
// The entries of the Options page's language list.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace zv {

struct TLanguageList {
  // Entry 0 stands for no language file (English); the language names follow.
  std::vector<std::wstring> Entries;
  size_t Selected = 0;
};

// Entry 0 is `notSetText`; then `names` sorted without letter case. Selected
// is the entry whose text equals `language` without letter case, or 0 when
// none does or `language` is empty.
TLanguageList BuildLanguageList(std::vector<std::wstring> names, const std::wstring& language,
                                const std::wstring& notSetText);

// The names, without ".lng", of the language files in `folder` (ending with a
// separator), in listing order; none when the folder is missing.
std::vector<std::wstring> ListLanguageFiles(FileSystem& files, const std::wstring& folder);

}  // namespace zv
