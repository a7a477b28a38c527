/*
 * Runs the linked tests once the binary's own path is recorded.
 */
#include <gtest/gtest.h>

#include "support/TestMain.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zv::test::RememberTestBinary(argv[0]);
  return RUN_ALL_TESTS();
}
