#pragma once

namespace vocabrix {

// Runs the whole program on the real terminal and returns its exit code.
int programMain(int argc, char** argv);

}  // namespace vocabrix
