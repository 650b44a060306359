#pragma once
// What the checker keeps back while a finding about an earlier line waits for the end of the file
// (the count of untranslated texts, of line feeds, of data lines beyond the reference): the
// findings and the texts of the lines after it, in the order they came, so that a file's findings
// (the spelling's among them, which follow the texts) come out in line order and the compiled
// pair still gets every text in file order. They stay in memory up to a small size, then go to an
// anonymous temporary file: memory stays flat however many there are.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "batch/batch_check.hpp"
#include "langfile/diagnostic.hpp"

namespace vocabrix {

class HeldDiagnostics {
 public:
  void hold(const Diagnostic& found);
  void hold(const CheckedText& text);
  // Hands everything held to `finding` and `text`, in the order it was held, and forgets it.
  void release(const std::function<void(const Diagnostic&)>& finding,
               const std::function<void(const CheckedText&)>& text);

 private:
  void spill();

  std::string records_;  // the records not spilled yet
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> spilled_;  // the records held beyond the memory's share
};

}  // namespace vocabrix
