// Copying folder trees with CopyFolderTree beside `cp -r` on the same data:
// a tree of 10,000 small files and a folder holding one 1 GiB file. The
// data is made in the scratch folder when the first of these benchmarks runs.
//
// Each copy also reports read_per_byte: the bytes the copier read (rchar of
// /proc/<pid>/io, which counts kernel copies too) over the bytes of data, so
// 1.0 means every file was read exactly once.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSupport.h"
#include "interpreter/FolderTrees.h"
#include "platform/HostFiles.h"
#include "platform/HostFiles.h"
#include "platform/Text.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;
constexpr uint64_t kBigFileSize = uint64_t{1} << 30;
constexpr int kRepetitions = 5;

struct Data {
  fs::path root;
  fs::path smallTree;
  fs::path bigFolder;
  uint64_t smallTreeBytes = 0;
};

// Bytes that do not compress or deduplicate, so no file system shortcut
// makes one copier look better than the other.
std::string Noise(size_t size, uint64_t seed) {
  std::string bytes(size, '\0');
  uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    c = static_cast<char>(x);
  }
  return bytes;
}

void MakeSmallTree(Data& data) {
  for (int folder = 0; folder < kFolders; ++folder) {
    const fs::path dir = data.smallTree / ("folder" + std::to_string(folder));
    fs::create_directories(dir);
    for (int file = 0; file < kFilesPerFolder; ++file) {
      const int n = folder * kFilesPerFolder + file;
      const std::string bytes = Noise(512 + static_cast<size_t>(n * 7919) % 7680, static_cast<uint64_t>(n));
      std::ofstream(dir / ("file" + std::to_string(file) + ".dat"), std::ios::binary) << bytes;
      data.smallTreeBytes += bytes.size();
    }
  }
}

void MakeBigFile(const Data& data) {
  fs::create_directories(data.bigFolder);
  std::ofstream out(data.bigFolder / "big.dat", std::ios::binary);
  const std::string chunk = Noise(1 << 20, 42);
  for (uint64_t written = 0; written < kBigFileSize; written += chunk.size()) {
    // Every mebibyte differs a little, so no two blocks are alike.
    std::string block = chunk;
    block.replace(0, sizeof written, reinterpret_cast<const char*>(&written), sizeof written);
    out << block;
  }
}

const Data& CopyData() {
  static const Data data = [] {
    Data made;
    made.root = zv::bench::ScratchFolder() / "copy";
    made.smallTree = made.root / "small";
    made.bigFolder = made.root / "big";
    MakeSmallTree(made);
    MakeBigFile(made);
    return made;
  }();
  return data;
}

using zv::bench::Wide;

// rchar of a process: every byte it had read, by read() or a kernel copy.
uint64_t BytesRead(const std::string& pid) {
  std::ifstream io("/proc/" + pid + "/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

// Runs `cp -r from to` without a shell; gives the bytes cp read.
uint64_t RunCp(const fs::path& from, const fs::path& to) {
  std::string source = from.string();
  std::string target = to.string();
  char cp[] = "cp";
  char recursive[] = "-r";
  char* argv[] = {cp, recursive, source.data(), target.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0) return 0;
  // Wait without reaping, so its /proc entry still holds its counters.
  siginfo_t info{};
  waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
  const uint64_t read = BytesRead(std::to_string(pid));
  waitpid(pid, nullptr, 0);
  return read;
}

uint64_t RunZarvo(const fs::path& from, const fs::path& to) {
  const uint64_t before = BytesRead("self");
  zv::CopyFolderTree(zv::SystemFileSystem(), Wide(from) + L"/", Wide(to) + L"/", false, false);
  return BytesRead("self") - before;
}

using Copier = uint64_t (*)(const fs::path& from, const fs::path& to);

using Source = fs::path Data::*;

void CopyBenchmark(benchmark::State& state, Copier copier, Source source) {
  const Data& data = CopyData();
  const uint64_t bytes = source == &Data::smallTree ? data.smallTreeBytes : kBigFileSize;
  const fs::path target = data.root / "copy";
  uint64_t read = 0;
  for (auto _ : state) read = copier(data.*source, target);
  state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
  state.counters["read_per_byte"] = static_cast<double>(read) / static_cast<double>(bytes);
  fs::remove_all(target);
}

void RegisterCopy(const char* name, Copier copier, Source source) {
  benchmark::RegisterBenchmark(name, CopyBenchmark, copier, source)
      ->Iterations(1)
      ->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

const bool kRegistered = [] {
  RegisterCopy("SmallTree/zarvo", RunZarvo, &Data::smallTree);
  RegisterCopy("SmallTree/cp", RunCp, &Data::smallTree);
  RegisterCopy("BigFile/zarvo", RunZarvo, &Data::bigFolder);
  RegisterCopy("BigFile/cp", RunCp, &Data::bigFolder);
  return true;
}();

}  // namespace
