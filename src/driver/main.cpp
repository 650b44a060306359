// The editor's executable: everything it does is programMain's (entry.cpp).

#include "driver/entry.hpp"

int main(int argc, char** argv) {
  return vocabrix::programMain(argc, argv);
}
