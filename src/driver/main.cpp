// The program entry: chooses the backend, builds the console and the program state, runs the
// driver and turns every way out into the terminal restored and the right exit code.

#include "driver/entry.hpp"

int main(int argc, char** argv) {
  return vocabrix::programMain(argc, argv);
}
