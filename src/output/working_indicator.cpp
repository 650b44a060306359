/*
 * Draws a fixed label, then animates one character cell below it; show comes first, since step
 * relies on the colour it leaves selected.
 */
#include "output/working_indicator.hpp"

#include "console/colour_pairs.hpp"

namespace vocabrix {

namespace {
constexpr int workingColour = colour::lightRed + colour::blink;
constexpr int spinnerColour = colour::lightGreen;
}  // namespace

void WorkingIndicator::show() {
  console_.setForeground(workingColour);
  console_.moveCursor(36, 11);
  console_.writeText("Working...");
  console_.setForeground(spinnerColour);
  spinnerStep_ = 0;
}

// After step 8 comes 1, never 0, so the index below stays within 0 to 7.
void WorkingIndicator::step() {
  spinnerStep_ = spinnerStep_ == spinnerChars.size() ? 1 : spinnerStep_ + 1;
  console_.moveCursor(40, 12);
  console_.writeChar(spinnerChars[spinnerStep_ - 1]);
}

}  // namespace vocabrix
