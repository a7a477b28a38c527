// The arguments file as Ansible writes it for a binary module: the task's
// options beside Ansible's own "_ansible_*" keys.

#include <gtest/gtest.h>

#include "ansible/ModuleArgs.h"

namespace zv {
namespace {

// The keys and types ansible-core's action plugin adds to every module's
// arguments (_update_module_args).
const std::string kAnsibleKeys =
    R"("_ansible_check_mode": false, "_ansible_no_log": false, "_ansible_debug": false, "_ansible_diff": false,)"
    R"( "_ansible_verbosity": 0, "_ansible_version": "2.14.18", "_ansible_module_name": "zarvo_preset",)"
    R"( "_ansible_syslog_facility": "LOG_USER", "_ansible_selinux_special_fs": ["fuse", "nfs"],)"
    R"( "_ansible_string_conversion_action": "warn", "_ansible_socket": null,)"
    R"( "_ansible_shell_executable": "/bin/sh", "_ansible_keep_remote_files": false,)"
    R"( "_ansible_tmpdir": "/tmp/ansible-tmp-1/", "_ansible_remote_tmp": "~/.ansible/tmp")";

// The options come without a comma at either end, since the one that parts them from Ansible's
// keys is added here.
std::string Task(const std::string& options) { return "{" + options + ", " + kAnsibleKeys + "}"; }

// ParseModuleArgs gives either the arguments or a message. A message marks the test as failed, but
// the caller goes on with default arguments, so its own checks may fail as well.
ModuleArgs Parsed(const std::string& json) {
  const auto parsed = ParseModuleArgs(json);
  if (const auto* msg = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *msg;
  return std::get_if<ModuleArgs>(&parsed) ? std::get<ModuleArgs>(parsed) : ModuleArgs();
}

TEST(ModuleArgsTest, TheDefaultsAreThoseOfTheLinuxModule) {
  // Only preset is given, so the other fields show their defaults; check mode and diff are false
  // because Ansible's keys say so here.
  const ModuleArgs args = Parsed(Task(R"("preset": "a.zv")"));
  EXPECT_EQ(args.preset, L"a.zv");
  EXPECT_FALSE(args.catalogue);
  EXPECT_EQ(args.zarvo, L"zarvo");
  EXPECT_TRUE(args.strict);
  EXPECT_TRUE(args.journal);
  EXPECT_FALSE(args.undone);
  EXPECT_FALSE(args.checkMode);
  EXPECT_FALSE(args.diff);
}

TEST(ModuleArgsTest, EachOptionIsRead) {
  // Spelt out rather than built by Task, whose keys already set check mode, diff and no_log to
  // false and would then stand twice in the object.
  const ModuleArgs args = Parsed(
      R"({"preset": "Cat/\u00e9t\u00e9 \"x\".zv", "catalogue": true, "zarvo": "C:\\Zarvo\\zarvo.exe",)"
      R"( "strict": "no", "journal": "off", "state": "undone", "_ansible_check_mode": true,)"
      R"( "_ansible_diff": true, "_ansible_no_log": true, "_ansible_module_name": "zarvo_preset"})");
  EXPECT_EQ(args.preset, L"Cat/\u00e9t\u00e9 \"x\".zv");
  EXPECT_TRUE(args.catalogue);
  EXPECT_EQ(args.zarvo, L"C:\\Zarvo\\zarvo.exe");
  // The words "no" and "off" turn the two options off against their default of true; the state
  // "undone" ends up as a boolean.
  EXPECT_FALSE(args.strict);
  EXPECT_FALSE(args.journal);
  EXPECT_TRUE(args.undone);
  EXPECT_TRUE(args.checkMode);
  EXPECT_TRUE(args.diff);
  EXPECT_TRUE(args.noLog);
}

// Ansible's spellings of a boolean, and an option left out (null).
TEST(ModuleArgsTest, BooleansAreReadAsAnsibleWritesThem) {
  // Since strict is true by default, the null row shows that null falls back to the default
  // instead of reading as false.
  const struct {
    const char* value;
    bool strict;
  } rows[] = {{"true", true},  {"false", false}, {"\"yes\"", true}, {"\"No\"", false}, {"\"on\"", true},
              {"\"0\"", false}, {"1", true},      {"0", false},     {"null", true}};
  for (const auto& row : rows)
    EXPECT_EQ(Parsed(Task(std::string(R"("preset": "a.zv", "strict": )") + row.value)).strict, row.strict)
        << row.value;
}

TEST(ModuleArgsTest, BadInputIsRefusedWithAClearMessage) {
  // The rows go from text that is no JSON, through JSON of the wrong shape, to single bad options.
  // Of the numbers only 0 and 1 pass as booleans, so 2 is refused. Unknown options are gathered
  // into one message, and the "_ansible_" keys that Task adds are not named in it.
  const struct {
    std::string json;
    std::string msg;
  } rows[] = {
      {"", "the arguments file holds no valid JSON"},
      {"{\"preset\": ", "the arguments file holds no valid JSON"},
      {"preset=a.zv", "the arguments file holds no valid JSON"},
      {"[\"a.zv\"]", "the arguments file holds no JSON object"},
      {Task(R"("catalogue": true)"), "missing required arguments: preset"},
      {Task(R"("preset": 3)"), "option preset must be a string, not 3"},
      {Task(R"("preset": ["a.zv"])"), "option preset must be a string, not [\"a.zv\"]"},
      {Task(R"("preset": "a.zv", "strict": "maybe")"), "option strict must be a boolean, not \"maybe\""},
      {Task(R"("preset": "a.zv", "catalogue": 2)"), "option catalogue must be a boolean, not 2"},
      {Task(R"("preset": "a.zv", "state": "present")"), "option state must be applied or undone, not \"present\""},
      {Task(R"("preset": "a.zv", "colour": 1, "force": true)"),
       "Unsupported parameters for (zarvo_preset) module: colour, force. Supported parameters include: preset, "
       "catalogue, zarvo, strict, journal, state."},
  };
  for (const auto& row : rows) {
    const auto parsed = ParseModuleArgs(row.json);
    // Stops at the first row that parses, as std::get below would throw on the wrong alternative.
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << row.json;
    EXPECT_EQ(std::get<std::string>(parsed), row.msg) << row.json;
  }
}

}  // namespace
}  // namespace zv
