// Hunspell bounds each of its suggestion searches by time, read with clock(): the processor time
// of the whole process. While several threads search at once that clock runs as many times
// faster than any one search, so searches were cut short at random (the suggestions then
// depended on the number of cores) and every reading took a lock that all threads share, which
// cost more than the searches. The program's clock() reads the monotonic clock instead, from the
// vDSO without a system call or a lock: each search is bounded by the time it takes itself, as
// in a run on one thread. Only differences of clock() mean anything, to Hunspell as to the C
// standard; nothing else in Vocabrix calls it.

#include "spell/thread_clock.hpp"

#include <time.h>

extern "C" clock_t clock() noexcept {
  timespec now{};
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
    return static_cast<clock_t>(-1);
  }
  constexpr long nanosecondsPerTick = 1000000000L / CLOCKS_PER_SEC;
  return static_cast<clock_t>(now.tv_sec) * CLOCKS_PER_SEC + now.tv_nsec / nanosecondsPerTick;
}

namespace vocabrix {

bool threadClockInstalled() {
  return true;
}

}  // namespace vocabrix
