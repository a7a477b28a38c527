#pragma once
// Reads presets without applying them and finds what an author would want
// to know: commands and operation letters no family has, argument fields
// beyond those a family reads, registry value lines it cannot read,
// wildcards where no operation takes one, "#include" of missing files and
// sections the current forbidden settings would skip. Each problem is one
// line "file:line: message".

#include <array>
#include <string>
#include <vector>

#include "interpreter/AppContext.h"
#include "interpreter/PresetRun.h"

namespace zv {

struct TPresetProblem {
  std::wstring file;
  int line = 0;  // 0: the whole file
  std::wstring message;

  // "file:line: message", as /check prints it.
  std::wstring Line() const;
};

class PresetChecker {
 public:
  explicit PresetChecker(AppContext& app) : app_(app) {}

  // Checks the preset file and every file it includes, found as a run of
  // that preset would find it. A file is checked once for all presets of
  // one folder, whatever spelling of its path names it: the folder decides
  // where its own relative includes lead.
  void CheckFile(const std::wstring& path);
  const std::vector<TPresetProblem>& Found() const { return problems_; }
  std::vector<std::wstring> Problems() const;

 private:
  struct Section {
    std::wstring name;
    int line = 0;
    std::vector<std::pair<int, std::wstring>> body;  // line number, text
  };

  // A file and the folder of the preset that led to it.
  struct CheckedFile {
    IncludeFile folder;
    IncludeFile file;
  };

  void CheckOnce(const IncludeFile& file);
  bool FirstVisit(const IncludeFile& file);
  void CheckSection(const std::wstring& file, const Section& section);
  void CheckFields(const std::wstring& file, const Section& section, const std::wstring& command);
  void CheckOperation(const std::wstring& file, const Section& section, const std::wstring& command);
  void CheckFileLines(const std::wstring& file, const Section& section, const std::wstring& command);
  void CheckJournalReach(const std::wstring& file, int number, const std::wstring& text, wchar_t letter,
                         const std::array<std::wstring, 2>& fields);
  void CheckRegistryLines(const std::wstring& file, const Section& section, const std::wstring& command);
  void CheckInclude(const std::wstring& file, const Section& section);
  void Report(const std::wstring& file, int line, const std::wstring& message);

  AppContext& app_;
  std::wstring preset_;  // the preset being checked
  IncludeFile folder_;   // and its folder
  std::vector<CheckedFile> checked_;
  std::vector<TPresetProblem> problems_;
};

}  // namespace zv
