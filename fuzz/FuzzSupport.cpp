#include "FuzzSupport.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/Text.h"

namespace zv::fuzz {
namespace {

namespace fs = std::filesystem;

// Rights of the Landlock ABI versions the kernel may know; the headers of
// older systems lack the later ones.
constexpr uint64_t kFileRights = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE |
                                 LANDLOCK_ACCESS_FS_READ_FILE;
constexpr uint64_t kReadRights = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
constexpr uint64_t kTruncate = 1ull << 14;  // ABI 3
// What libFuzzer does in its folders: reads inputs, writes new ones, removes
// those it replaces by shorter ones.
constexpr uint64_t kFuzzerRights = kReadRights | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_MAKE_REG |
                                   LANDLOCK_ACCESS_FS_REMOVE_FILE | kTruncate;

uint64_t AllRights(int abi) {
  uint64_t rights = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;  // ABI 1: bits 0 to 12
  if (abi >= 2) rights |= LANDLOCK_ACCESS_FS_REFER;
  if (abi >= 3) rights |= kTruncate;
  return rights;
}

void Allow(int ruleset, const std::string& path, uint64_t rights, uint64_t handled) {
  const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return;  // nothing there, nothing to reach
  if (!fs::is_directory(path)) rights &= kFileRights | kTruncate;
  landlock_path_beneath_attr rule{rights & handled, fd};
  const long done = ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
  ::close(fd);
  Require(done == 0, "landlock_add_rule failed");
}

// Loads what would otherwise be opened at the first use: the locale of the
// case mapping, and the symbolizer process that writes sanitizer reports.
void LoadLazyThings() {
  CharToLower(L'\u00C4');
  char frame[256];
  __sanitizer_symbolize_pc(__builtin_return_address(0), "%p %F %L", frame, sizeof frame);
}

// What no plain file is, and plain files reached by other names than their
// own, for the file and INI commands to meet: a FIFO with no writer, a link
// to a device, a dangling link, a loop of links and a second name of a file.
void AddSpecialFiles(const fs::path& folder, const fs::path& linked) {
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  ::mkfifo((folder / "fifo").c_str(), 0666);
  fs::create_symlink("/dev/zero", folder / "zero", ignored);
  fs::create_symlink("made.ini", folder / "dangling.ini", ignored);
  fs::create_symlink("loop2", folder / "loop1", ignored);
  fs::create_symlink("loop1", folder / "loop2", ignored);
  fs::create_hard_link(linked, folder / "hard.ini", ignored);
}

}  // namespace

std::string_view BytesOf(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

std::wstring TextOf(std::string_view bytes) { return Utf8ToWide(bytes); }

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

TStringList LinesOf(const TXIniSection& section) {
  TStringList lines;
  for (size_t j = 0; j < section.LineCount(); ++j) lines.emplace_back(section.Line(j));
  return lines;
}

bool SameSections(const TXIniDocument& a, const TXIniDocument& b) {
  if (a.Sections().size() != b.Sections().size()) return false;
  for (size_t i = 0; i < a.Sections().size(); ++i)
    if (a.Sections()[i].name != b.Sections()[i].name || LinesOf(a.Sections()[i]) != LinesOf(b.Sections()[i])) return false;
  return true;
}

Sandbox::Sandbox() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/zarvo-fuzz-XXXXXX";
  Require(::mkdtemp(folder.data()) != nullptr, "mkdtemp failed");
  folder_ = Utf8ToWide(folder + "/");
  const fs::path examples = fs::path(ZARVO_SOURCE_DIR) / "examples";
  for (const auto& entry : fs::recursive_directory_iterator(examples / "Sandbox")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files_.push_back({fs::relative(entry.path(), examples).string(),
                      std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
  }
  Require(!files_.empty(), "the demo sandbox was not found");
}

Sandbox::~Sandbox() {
  std::error_code ignored;
  fs::remove_all(WideToUtf8(folder_), ignored);
}

void Sandbox::Reset() const {
  const fs::path root = WideToUtf8(folder_);
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(root, ignored)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(entry.path(), ignored);
  }
  for (const File& file : files_) {
    fs::create_directories((root / file.relative).parent_path(), ignored);
    std::ofstream(root / file.relative, std::ios::binary) << file.bytes;
  }
  AddSpecialFiles(root / "Sandbox" / "Special", root / "Sandbox" / "Editor" / "editor.ini");
}

namespace {

// The outer process of a merge runs no input: it starts an inner one that
// runs them (confined, as it is started again with "-merge_inner=1") and
// copies what adds coverage into the first folder. It needs a shell to
// start it, which confinement would forbid.
bool IsOuterMerge(const std::vector<std::string>& args) {
  const auto has = [&args](std::string_view flag) {
    return std::any_of(args.begin(), args.end(), [flag](const std::string& arg) { return arg.starts_with(flag); });
  };
  return has("-merge=1") && !has("-merge_inner=");
}

}  // namespace

void ConfineTo(const Sandbox& sandbox, const std::vector<std::string>& args) {
  if (IsOuterMerge(args)) return;
  LoadLazyThings();
  const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  Require(abi >= 1, "Landlock is not available: the preset target will not run unconfined");
  const uint64_t handled = AllRights(static_cast<int>(abi));
  landlock_ruleset_attr attr{handled};
  const int ruleset = static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
  Require(ruleset >= 0, "landlock_create_ruleset failed");
  Allow(ruleset, WideToUtf8(sandbox.Folder()), handled, handled);
  Allow(ruleset, fs::current_path().string(), kFuzzerRights, handled);  // crash files
  bool first = true;
  for (const std::string& arg : args) {
    if (arg.starts_with("-")) continue;
    // New inputs go into the first folder named; the others are only read.
    Allow(ruleset, arg, first ? kFuzzerRights : kReadRights, handled);
    first = false;
  }
  // Sanitizer reports name the modules of the process; the leak check at
  // exit lists its threads and reads their status. Nothing more of /proc:
  // some of its files never end.
  Allow(ruleset, "/proc/self/maps", LANDLOCK_ACCESS_FS_READ_FILE, handled);
  Allow(ruleset, "/proc/self/task", LANDLOCK_ACCESS_FS_READ_DIR, handled);
  for (const auto& thread : fs::directory_iterator("/proc/self/task"))
    Allow(ruleset, (thread.path() / "status").string(), LANDLOCK_ACCESS_FS_READ_FILE, handled);
  Require(::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0, "PR_SET_NO_NEW_PRIVS failed");
  Require(::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0, "landlock_restrict_self failed");
  ::close(ruleset);
}

}  // namespace zv::fuzz
