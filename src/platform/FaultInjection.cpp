/*
 * Answers from the struct the global points at; while it is null, writes are unlimited and nothing
 * is counted.
 */
#include "platform/FaultInjection.h"

#include <algorithm>

namespace zv {

WriteFaults* g_writeFaults = nullptr;

void CountWriteAttempt() {
  if (g_writeFaults) ++g_writeFaults->attempts;
}

size_t BytesBeforeWriteFault(size_t size) { return g_writeFaults ? std::min(size, g_writeFaults->failAtByte) : size; }

bool ReplaceFails() { return g_writeFaults && g_writeFaults->failReplace; }

}  // namespace zv
