#pragma once
// Process ids for the files a process leaves beside the ones it writes.

#include <cstdint>

namespace zv::test {

// This process.
uint32_t CurrentProcessId();
// A process that is gone. Linux: a child that has ended and been waited
// for. Windows: an id above any the system hands out in a test run.
uint32_t DeadProcessId();

}  // namespace zv::test
