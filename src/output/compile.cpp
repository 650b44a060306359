/*
 * Feeds the text of each work record, from record 0 on, to a pair writer, then commits.
 */
#include "output/compile.hpp"

#include "output/compiled_names.hpp"
#include "output/pair_writer.hpp"
#include "output/working_indicator.hpp"

namespace vocabrix {

void compileLanguage(Console& console, FileServices& files, const std::string& languageFileName,
                     WorkFile& work) {
  PairWriter pair(files, compiledNames(languageFileName));
  // The loop runs from the current position, so without this earlier records would be skipped.
  work.seek(0);
  WorkingIndicator indicator(console);
  indicator.show();
  while (!work.atEnd()) {
    pair.addText(work.readView().text);
    indicator.step();
  }
  pair.commit();
}

}  // namespace vocabrix
