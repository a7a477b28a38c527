#pragma once
// What the i and I families share: one command read from its section, and
// the INI documents it changes.

#include <memory>
#include <optional>
#include <string>

#include "interpreter/SectionProcessor.h"
#include "foundation/XIniFile.h"

namespace zv {

inline constexpr bool kExactNames = true;
inline constexpr bool kAnyCase = false;
inline constexpr bool kAutoSave = true;
inline constexpr bool kNoAutoSave = false;

// A save that fails must not pass for done.
void SaveOrReport(AppContext& app, TXIniDocument& doc);
void SaveChangesOrReport(AppContext& app, TXIniDocument& doc);

// A file the command changes is loaded under its lock, so that another run
// changing it at the same time waits for this one's save instead of writing
// over it. Nothing, reported, when the other run kept it past the wait or
// the file cannot be read (no plain file among them): the command then
// leaves it as it is.
// The preset's KeepLayout setting decides how the file is saved.
std::unique_ptr<TXIniDocument> LoadForChange(const PresetRun& run, const std::wstring& file);
std::unique_ptr<TXIniDocument> OpenForChange(const PresetRun& run, const std::wstring& file, bool caseSensitive,
                                             bool autoSave);

// One i or I command, its file field resolved and its section field cut.
struct IniCommand {
  PresetRun& run;
  AppContext& app;
  const std::wstring& command;
  std::wstring wholeName;  // the command and all its fields: the stem of derived names
  std::wstring file;
  std::wstring section;
  std::wstring rest;  // the fields after the section field
  const TStringList& lines;
  const std::wstring& defaultDirectory;
  const std::wstring& defaultFile;
};

// Logs message 7 and gives nothing when there is no file to work on. The stem
// always carries the file field, so a command that relied on the default file
// ("ic") derives "ic||Section", not a name whose file field is the section.
std::optional<IniCommand> ReadIniCommand(SectionCall& call);

}  // namespace zv
