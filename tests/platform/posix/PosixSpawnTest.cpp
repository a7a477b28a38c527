/*
 * Checks that a detached start leaves the caller no child to wait for, and that a program which
 * cannot run gives false. The flag says whether PATH is searched.
 */
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "platform/posix/PosixSpawn.h"

namespace zv {
namespace {

TEST(PosixSpawnTest, StartedProgramsAreNeverOurChildren) {
  EXPECT_TRUE(SpawnDetached({"/bin/true"}, false));
  EXPECT_TRUE(SpawnDetached({"true"}, true));
  errno = 0;
  // ECHILD means no children at all, not even an ended one still to be waited for.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(PosixSpawnTest, AProgramThatCannotRunIsReported) {
  EXPECT_FALSE(SpawnDetached({"/nonexistent/zarvo-program"}, false));
  EXPECT_FALSE(SpawnDetached({"true"}, false));         // no search of PATH
  EXPECT_FALSE(SpawnDetached({"/etc/passwd"}, false));  // not executable
  EXPECT_FALSE(SpawnDetached({}, false));
}

}  // namespace
}  // namespace zv
