// What the journal costs a real application: the 1,000-key preset on the
// 100,000-line file, and deleting a tree of 10,000 files, each applied with
// and without a journal in front of the file system. The data is made in
// the scratch folder when the first of these benchmarks runs; each
// iteration starts from fresh data and an empty journal (untimed).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "BenchSupport.h"
#include "BigIni.h"
#include "interpreter/ApplicationDriver.h"
#include "runner/JournalCommands.h"

namespace {

namespace fs = std::filesystem;
using zv::bench::Wide;

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;
constexpr int kRepetitions = 5;

struct Data {
  fs::path root;
  fs::path bigIni;      // the pristine 100,000-line file
  fs::path work;        // where each run happens
  fs::path journal;
  fs::path keysPreset;  // 1,000 keys, one in each section
  fs::path treePreset;  // deletes work/Tree/
};

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

const Data& TheData() {
  static const Data data = [] {
    Data d;
    d.root = zv::bench::ScratchFolder() / "journal";
    d.work = d.root / "work";
    d.journal = d.root / "Journal";
    fs::create_directories(d.work);
    d.bigIni = d.root / "big.ini";
    zv::bench::WriteBigIni(d.bigIni.string());
    std::string keys = "[im|" + (d.work / "big.ini").string() + "]\n";
    for (int s = 0; s < zv::bench::kBigIniSections; ++s)
      keys += zv::bench::BigIniSection(s) + "]" + zv::bench::BigIniKey(s * 37 % 100) + "=new value\n";
    d.keysPreset = d.root / "keys.zv";
    WriteFile(d.keysPreset, keys);
    d.treePreset = d.root / "tree.zv";
    WriteFile(d.treePreset, "[fd]\n" + (d.work / "Tree").string() + "/|\n");
    return d;
  }();
  return data;
}

void MakeTree(const fs::path& tree) {
  const std::string bytes(512, 'x');
  for (int folder = 0; folder < kFolders; ++folder) {
    const fs::path dir = tree / ("folder" + std::to_string(folder));
    fs::create_directories(dir);
    for (int file = 0; file < kFilesPerFolder; ++file) WriteFile(dir / ("file" + std::to_string(file)), bytes);
  }
}

// Applies `preset` in an application of its own, with a journal in front of
// the file system or without.
void Apply(const fs::path& preset, bool withJournal) {
  const Data& data = TheData();
  zv::AppContext app(zv::HostContext{Wide(data.root) + L"/", Wide(data.root) + L"/"});
  app.MainSettings->Configuration.JournalDirectory = Wide(data.journal) + L"/";
  app.MainSettings->Configuration.JournalKeep = 50;
  std::optional<zv::Journal> journal;
  if (withJournal) {
    journal.emplace(app.Host.files(), nullptr, nullptr, nullptr);
    zv::InstallJournal(app, *journal);
  }
  zv::ApplyPresetFile(app, Wide(preset));
}

void KeysPreset(benchmark::State& state, bool withJournal) {
  const Data& data = TheData();
  zv::bench::TimeEach(
      state,
      [&] {
        fs::remove_all(data.journal);
        fs::copy_file(data.bigIni, data.work / "big.ini", fs::copy_options::overwrite_existing);
        return 0;
      },
      [&](int) { Apply(data.keysPreset, withJournal); });
}

void TreeDelete(benchmark::State& state, bool withJournal) {
  const Data& data = TheData();
  zv::bench::TimeEach(
      state,
      [&] {
        fs::remove_all(data.journal);
        fs::remove_all(data.work / "Tree");
        MakeTree(data.work / "Tree");
        return 0;
      },
      [&](int) { Apply(data.treePreset, withJournal); });
  if (fs::exists(data.work / "Tree")) state.SkipWithError("the tree was not deleted");
}

void KeysPlain(benchmark::State& state) { KeysPreset(state, false); }
void KeysJournal(benchmark::State& state) { KeysPreset(state, true); }
void TreePlain(benchmark::State& state) { TreeDelete(state, false); }
void TreeJournal(benchmark::State& state) { TreeDelete(state, true); }

const bool kRegistered = [] {
  zv::bench::RegisterTimed("Journal/Ini1000Keys/plain", KeysPlain, kRepetitions)->Iterations(10);
  zv::bench::RegisterTimed("Journal/Ini1000Keys/journal", KeysJournal, kRepetitions)->Iterations(10);
  zv::bench::RegisterTimed("Journal/DeleteTree10000/plain", TreePlain, kRepetitions)->Iterations(3);
  zv::bench::RegisterTimed("Journal/DeleteTree10000/journal", TreeJournal, kRepetitions)->Iterations(3);
  return true;
}();

}  // namespace
