#pragma once
// Reads presets without applying them and finds what an author would want
// to know: commands and operation letters no family has, argument fields
// beyond those a family reads, registry value lines it cannot read,
// wildcards where no operation takes one, "#include" of missing files and
// sections the current forbidden settings would skip. Each problem is one
// line "file:line: message".

#include <set>
#include <string>
#include <vector>

#include "engine/AppContext.h"

namespace zv {

class PresetChecker {
 public:
  explicit PresetChecker(AppContext& app) : app_(app) {}

  // Checks the preset file and every file it includes.
  void CheckFile(const std::wstring& path);
  const std::vector<std::wstring>& Problems() const { return problems_; }

 private:
  struct Section {
    std::wstring name;
    int line = 0;
    std::vector<std::pair<int, std::wstring>> body;  // line number, text
  };

  void CheckSection(const std::wstring& file, const Section& section);
  void CheckFields(const std::wstring& file, const Section& section, const std::wstring& command);
  void CheckOperation(const std::wstring& file, const Section& section, const std::wstring& command);
  void CheckFileLines(const std::wstring& file, const Section& section, const std::wstring& command);
  void CheckRegistryLines(const std::wstring& file, const Section& section, const std::wstring& command);
  void CheckInclude(const std::wstring& file, const Section& section);
  void Report(const std::wstring& file, int line, const std::wstring& message);

  AppContext& app_;
  std::set<std::wstring> checked_;
  std::vector<std::wstring> problems_;
};

}  // namespace zv
