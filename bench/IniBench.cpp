// The INI document beside SimpleIni and inih on one generated file of
// 100,000 lines (BigIni.h): loading, loading and saving, and 1,000 key
// writes followed by a save. The floor reads the file and splits it into
// lines with memchr, which every loader has to do at least.

// SimpleIni keeps UTF-8 in char strings as it is: its fastest form, and one
// that needs none of the converters Debian's package leaves out.
#define SI_NO_CONVERSION
#include <SimpleIni.h>
#include <fcntl.h>
#include <ini.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "BigIni.h"
#include "OtherInis.h"
#include "foundation/XIniFile.h"

namespace zv::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kRepetitions = 10;
constexpr int kWrites = 1000;

struct Files {
  fs::path source;
  fs::path target;  // where saves go, so the source stays as made
};

const Files& IniFiles() {
  static const Files files = [] {
    Files made{ScratchFolder() / "big.ini", ScratchFolder() / "saved.ini"};
    WriteBigIni(made.source.string());
    return made;
  }();
  return files;
}

// The i-th write of the 1,000: one existing key in each section.
struct KeyWrite {
  std::string section;
  std::string key;
  std::string value;
};

const std::vector<KeyWrite>& Writes() {
  static const std::vector<KeyWrite> writes = [] {
    std::vector<KeyWrite> made;
    for (int i = 0; i < kWrites; ++i)
      made.push_back({BigIniSection(i % kBigIniSections), BigIniKey(i * 37 % kBigIniKeys),
                      "changed " + std::to_string(i)});
    return made;
  }();
  return writes;
}

// --- the floor ---

size_t ReadAndSplit(const fs::path& path) {
  std::string bytes(fs::file_size(path), '\0');
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const ssize_t n = ::read(fd, bytes.data(), bytes.size());
  ::close(fd);
  size_t lines = 0;
  const char* p = bytes.data();
  const char* end = p + (n > 0 ? n : 0);
  while (const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p))) {
    p = static_cast<const char*>(nl) + 1;
    ++lines;
  }
  return lines;
}

void LoadFloor(benchmark::State& state) {
  TimeEach(state, [] { benchmark::DoNotOptimize(ReadAndSplit(IniFiles().source)); });
}

// --- zarvo ---

std::unique_ptr<TXIniDocument> LoadZarvo() {
  auto doc = LoadXIni(SystemFileSystem(), Wide(IniFiles().source));
  doc->AutoSave = false;
  doc->FileName = Wide(IniFiles().target);
  return doc;
}

void LoadZarvoBench(benchmark::State& state) {
  TimeEach(state, [] { benchmark::DoNotOptimize(LoadZarvo()); });
}

void LoadSaveZarvo(benchmark::State& state) {
  TimeEach(state, [] { LoadZarvo()->Save(); });
}

void WriteSaveZarvo(benchmark::State& state) {
  std::vector<std::wstring> sections, keys, values;
  for (const KeyWrite& w : Writes()) {
    sections.push_back(Wide(w.section));
    keys.push_back(Wide(w.key));
    values.push_back(Wide(w.value));
  }
  TimeEach(state, LoadZarvo, [&](std::unique_ptr<TXIniDocument>& doc) {
    for (size_t i = 0; i < sections.size(); ++i) doc->WriteSectionValue(sections[i], keys[i], values[i]);
    doc->Save();
  });
}

// --- SimpleIni ---

std::unique_ptr<CSimpleIniA> LoadSimpleIni() {
  auto ini = std::make_unique<CSimpleIniA>(true);
  ini->LoadFile(IniFiles().source.c_str());
  return ini;
}

void LoadSimpleIniBench(benchmark::State& state) {
  TimeEach(state, [] { benchmark::DoNotOptimize(LoadSimpleIni()); });
}

void LoadSaveSimpleIni(benchmark::State& state) {
  TimeEach(state, [] { LoadSimpleIni()->SaveFile(IniFiles().target.c_str()); });
}

void WriteSaveSimpleIni(benchmark::State& state) {
  TimeEach(state, LoadSimpleIni, [](std::unique_ptr<CSimpleIniA>& ini) {
    for (const KeyWrite& w : Writes()) ini->SetValue(w.section.c_str(), w.key.c_str(), w.value.c_str());
    ini->SaveFile(IniFiles().target.c_str());
  });
}

// --- inih: parses only, handing each key to a handler ---

int CountKey(void* user, const char*, const char*, const char*) {
  ++*static_cast<size_t*>(user);
  return 1;
}

// --- many new keys in one section, as `im` adds them: each looked for
// first, then appended ---

void AddNewKeysZarvo(benchmark::State& state) {
  std::vector<std::wstring> keys;
  for (int64_t k = 0; k < state.range(0); ++k) keys.push_back(L"new" + std::to_wstring(k));
  TimeEach(state, LoadZarvo, [&keys](std::unique_ptr<TXIniDocument>& doc) {
    doc->SelectSection(Wide(BigIniSection(0)));
    doc->CaseSensitive = false;
    for (const std::wstring& key : keys)
      if (doc->FindCurrentKey(key) < 1) doc->AppendCurrentValue(key, L"1");
    doc->Save();
  });
}

void LoadInih(benchmark::State& state) {
  TimeEach(state, [] {
    size_t keys = 0;
    ini_parse(IniFiles().source.c_str(), CountKey, &keys);
    benchmark::DoNotOptimize(keys);
  });
}

const bool kRegistered = [] {
  RegisterTimed("Ini/Load/floor", LoadFloor, kRepetitions);
  RegisterTimed("Ini/Load/zarvo", LoadZarvoBench, kRepetitions);
  RegisterTimed("Ini/Load/SimpleIni", LoadSimpleIniBench, kRepetitions);
  RegisterTimed("Ini/Load/inih", LoadInih, kRepetitions);
  RegisterTimed("Ini/LoadSave/zarvo", LoadSaveZarvo, kRepetitions);
  RegisterTimed("Ini/LoadSave/SimpleIni", LoadSaveSimpleIni, kRepetitions);
  RegisterTimed("Ini/Write1000Save/zarvo", WriteSaveZarvo, kRepetitions);
  RegisterTimed("Ini/Write1000Save/SimpleIni", WriteSaveSimpleIni, kRepetitions);
  RegisterTimed("Ini/AddNewKeysSave/zarvo", AddNewKeysZarvo, 3)->Arg(20000)->Arg(200000);
  return true;
}();

}  // namespace

int InihParse(const char* path) {
  size_t keys = 0;
  return ini_parse(path, CountKey, &keys);
}

bool SimpleIniLoadSave(const char* path) {
  CSimpleIniA ini(true);
  return ini.LoadFile(path) >= 0 && ini.SaveFile(path) >= 0;
}

}  // namespace zv::bench
