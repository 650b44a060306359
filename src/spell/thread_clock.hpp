#pragma once
// The program's clock() is the monotonic clock, cheap and the same for every thread (see
// thread_clock.cpp).

namespace vocabrix {

// True; calling it makes sure the definition of clock() is linked into the program.
bool threadClockInstalled();

}  // namespace vocabrix
