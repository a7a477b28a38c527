/*
 * Checks where the system registry keeps its file: beside the program, or where ZARVO_REGISTRY
 * says. One host and one environment serve the checks in turn, each of which makes a key, flushes
 * and looks for the file.
 */
#include <gtest/gtest.h>

#include "platform/HostFiles.h"
#include "platform/HostContext.h"
#include "platform/RegistryService.h"
#include "support/TempDir.h"

namespace zv {
namespace {

// Makes a key through the system registry of `host`: `expectedFile` must
// appear (and is removed again for the next check).
void ExpectRegistryFile(const HostContext& host, const test::TempDir& dir, const std::wstring& expectedFile) {
  const auto registry = NewSystemRegistryService(host);
  ASSERT_NE(registry->RootKey(0x80000001u)->CreateKey(L"Software\\Zarvo"), nullptr);
  registry->Flush();
  EXPECT_TRUE(dir.Exists(expectedFile)) << expectedFile;
  DeleteFileAt(dir.Path(expectedFile));
}

TEST(PosixRegistry, FileBesideTheProgramOrNamedByTheEnvironment) {
  test::TempDir dir;
  dir.MakeFolder(L"program");
  dir.MakeFolder(L"work");
  MapEnvironment env;
  HostContext host{dir.Path(L"program/"), dir.Path(L"work/"), &env};
  ExpectRegistryFile(host, dir, L"program/registry.reg");
  // An empty value counts as not set.
  env.Set(L"ZARVO_REGISTRY", L"");
  ExpectRegistryFile(host, dir, L"program/registry.reg");
  env.Set(L"ZARVO_REGISTRY", dir.Path(L"elsewhere.reg"));
  ExpectRegistryFile(host, dir, L"elsewhere.reg");
  // A relative path starts from the host's work folder, not from the program's.
  env.Set(L"ZARVO_REGISTRY", L"relative.reg");
  ExpectRegistryFile(host, dir, L"work/relative.reg");
}

}  // namespace
}  // namespace zv
