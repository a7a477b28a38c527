/*
 * Sets up a known starting state and a journal for tests that apply presets and take them back.
 * Apply writes a preset and runs it through app_, whose file and registry services StartJournal
 * has set; Undo collects its messages in report_. Take reads the disk directly, so two snapshots
 * compare what is really there.
 */
#pragma once
// Presets applied with a journal in a fresh folder: a work tree, a file
// registry, and helpers to apply, undo and compare the whole tree.

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "interpreter/ApplicationDriver.h"
#include "runner/JournalCommands.h"
#include "journal/JournalFolder.h"
#include "support/AppFixture.h"
#include "support/TestRegistry.h"

namespace zv::test {

using Snapshot = std::map<std::wstring, std::string>;

class JournalFixture : public AppFixture {
 protected:
  JournalFixture() : registry_(RegistryKind::kFile) {
    app_.Services.registry = &registry_.service();
    Config().JournalDirectory = dir_.Path(L"Journal\\");
    Config().JournalKeep = 50;
    StartJournal(app_.Host.files());
    dir_.WriteText(L"Work\\app.ini", L"; settings\r\n[View]\r\nTheme=Light\r\nZoom=100\r\n\r\n[Window]\r\nLeft=10\r\n");
    dir_.WriteText(L"Work\\src\\a.txt", L"alpha\n");
    dir_.WriteText(L"Work\\src\\sub\\b.txt", L"beta\n");
    // The length is given because the content starts with a zero byte.
    dir_.WriteBytes(L"Work\\src\\sub\\c.bin", std::string("\0\1\2\xff", 4));
    dir_.WriteText(L"Work\\log.txt", L"first line\n");
    registry_.Put(L"Editor", L"Theme", StringValue(L"Light"));
    registry_.Put(L"Editor", L"Zoom", DwordValue(100));
    registry_.Put(L"Cache", L"Version", DwordValue(2));
    registry_.Put(L"Cache\\Thumbs", L"Count", DwordValue(5));
    // Take reads the registry from its file, so these values must be on disk before the first
    // snapshot.
    registry_.service().Flush();
  }

  TMainConfiguration& Config() { return app_.MainSettings->Configuration; }

  // A fresh journal in front of `files`, as a new run of the program has.
  void StartJournal(FileSystem& files, ProcessService* processes = nullptr, ShellService* shell = nullptr) {
    app_.Host.fileSystem = &files;
    app_.Services.registry = &registry_.service();
    // This destroys the previous journal, so the new one is installed right after.
    journal_.emplace(files, app_.Services.registry, processes, shell);
    InstallJournal(app_, *journal_);
  }

  std::wstring Key() const { return L"HKCU\\" + registry_.keyPath(); }

  void Apply(const std::wstring& text, const std::wstring& name = L"p.zv") {
    ApplyPreset(app_, MakePreset(L"Presets\\" + name, text));
  }

  bool Undo(const std::wstring& id = L"", bool force = false) {
    // Holds the messages of the latest call only, for tests to search or print.
    report_.clear();
    return UndoJournalEntry(app_, id, force, [this](const std::wstring& line) { report_ += line + L"\n"; });
  }

  // Every file and folder below Work, and the registry file.
  Snapshot Take() {
    Snapshot snapshot;
    Walk(dir_.Path(L"Work\\"), L"Work/", snapshot);
    std::string bytes;
    SystemFileSystem().ReadWholeFile(registry_.filePath(), bytes);
    snapshot[L"registry"] = bytes;
    return snapshot;
  }

  void Walk(const std::wstring& folder, const std::wstring& name, Snapshot& snapshot) {
    // Gives folders an entry of their own, so a lost or left-over empty folder makes two snapshots
    // differ.
    snapshot[name] = "<folder>";
    for (const FolderEntry& entry : ListFolder(SystemFileSystem(), folder)) {
      if (entry.isFolder) {
        Walk(folder + entry.name + kSep, name + entry.name + L"/", snapshot);
      } else {
        // Indexing creates the entry before the read, so an empty file is listed too.
        SystemFileSystem().ReadWholeFile(folder + entry.name, snapshot[name + entry.name]);
      }
    }
  }

  std::vector<uint64_t> EntryIds() { return ListEntryIds(SystemFileSystem(), Config().JournalDirectory); }

  TestRegistry registry_;
  std::optional<Journal> journal_;
  std::wstring report_;
};

}  // namespace zv::test
