#pragma once
// Diagnostics kept back while a finding about an earlier line waits for the end of the file (the
// count of untranslated texts, of line feeds, of data lines beyond the reference), so that a
// file's findings come out in line order. They stay in memory up to a small size, then go to an
// anonymous temporary file: memory stays flat however many there are.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "langfile/diagnostic.hpp"

namespace vocabrix {

class HeldDiagnostics {
 public:
  void hold(const Diagnostic& found);
  // Hands every held diagnostic to `emit`, in the order they were held, and forgets them.
  void release(const std::function<void(const Diagnostic&)>& emit);

 private:
  void spill();

  std::string records_;  // the records not spilled yet
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> spilled_;  // the records held beyond the memory's share
};

}  // namespace vocabrix
