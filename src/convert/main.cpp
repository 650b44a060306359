// vocabrix-convert's entry: language files to and from the exchange formats of translation
// tools, without a screen. Standard error is buffered, since a large file may have many findings.

#include <libxml/parser.h>

#include <iostream>
#include <string>
#include <vector>

#include "convert/convert_run.hpp"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::cerr.unsetf(std::ios::unitbuf);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  vocabrix::FileServices files;
  const int exitCode = vocabrix::runConverter(arguments, std::cout, std::cerr, files);
  std::cerr.flush();
  xmlCleanupParser();
  return exitCode;
}
