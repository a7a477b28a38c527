#pragma once
// What a run changed (or in a dry run would have changed), and its text:
// a unified diff per changed text file, one line per other file or folder
// change, registry changes as .reg lines before (-) and after (+), and the
// processes closed, ended or started.

#include <string>
#include <vector>

#include "wrappers/ActionRecorders.h"
#include "wrappers/FileChangeRecorder.h"
#include "wrappers/RegistryChangeRecorder.h"

namespace zv {

struct RunChanges {
  std::vector<FileChange> files;
  std::vector<RegistryKeyChange> registry;
  std::vector<ProcessAction> actions;

  bool Any() const { return !files.empty() || !registry.empty() || !actions.empty(); }
  void Append(RunChanges more);
};

// The text of a file when it reads as text (a mark, or no zero byte), in
// the encoding its mark names; false for other bytes.
bool FileAsText(const std::string& bytes, std::wstring& text);

// The change of one file or folder: a diff ("--- path", "+++ path", hunks)
// or one line; every line ends with '\n'.
std::wstring FormatFileChange(const FileChange& change);
// "[key]" (or "[-key]" for a deleted key) and its changed values as
// "-name=old" / "+name=new" lines.
std::wstring FormatRegistryChange(const RegistryKeyChange& change);
std::wstring FormatProcessAction(const ProcessAction& action);

// The whole report, headed "Changes:", or "No changes." alone.
std::wstring FormatChangeReport(const RunChanges& changes);

}  // namespace zv
