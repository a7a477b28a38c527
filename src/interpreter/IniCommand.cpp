/*
 * Loads INI documents under a lock for the commands that change them, reports files that cannot be
 * loaded or saved, and cuts a command's text into file, section and remaining fields.
 */
#include "interpreter/IniCommand.h"

namespace zv {

void SaveOrReport(AppContext& app, TXIniDocument& doc) {
  if (!doc.Save()) app.ReportFailedFile(doc.FileName);
}

void SaveChangesOrReport(AppContext& app, TXIniDocument& doc) {
  if (doc.Modified) SaveOrReport(app, doc);
}

std::unique_ptr<TXIniDocument> LoadForChange(const PresetRun& run, const std::wstring& file) {
  AppContext& app = run.app;
  FileSystem& files = run.Files();
  std::unique_ptr<FileLock> lock = files.LockForChange(file);
  auto doc = lock ? LoadXIni(files, file) : nullptr;
  if (!doc) {
    app.ReportFailedFile(file);
    return nullptr;
  }
  // The document takes over the lock, so it outlasts this function and still covers the caller's
  // save.
  doc->HeldLock = std::move(lock);
  doc->KeepLayout = run.CurrentPreset && run.CurrentPreset->Configuration.KeepLayout;
  return doc;
}

std::unique_ptr<TXIniDocument> OpenForChange(const PresetRun& run, const std::wstring& file, bool caseSensitive,
                                             bool autoSave) {
  return WithOpenFlags(LoadForChange(run, file), caseSensitive, autoSave);
}

std::optional<IniCommand> ReadIniCommand(SectionCall& call) {
  std::wstring& rest = call.rest;
  // The stem is joined before the cuts below take fields off rest: "im" with "a.ini|S" gives
  // "im|a.ini|S".
  IniCommand c{call.run,  call.app(), call.command,          call.command + L"|" + rest, {}, {}, {},
               call.lines, call.defaultDirectory, call.defaultFile};
  if (!CutFileField(c.app, rest, c.defaultDirectory, c.defaultFile, c.file)) return std::nullopt;
  c.section = CutField(rest);
  // This moves the text out of call itself, so call.rest must not be relied on afterwards.
  c.rest = std::move(rest);
  return c;
}

}  // namespace zv
