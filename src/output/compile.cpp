#include "output/compile.hpp"

#include "output/block_writer.hpp"
#include "output/compiled_names.hpp"
#include "output/pair_compiler.hpp"
#include "output/working_indicator.hpp"

namespace vocabrix {

void compileLanguage(Console& console, FileServices& files, const std::string& languageFileName,
                     WorkFile& work) {
  const CompiledNames names = compiledNames(languageFileName);
  File stringFile = files.create(names.stringFile);
  File indexFile = files.create(names.indexFile);

  work.seek(0);
  WorkingIndicator indicator(console);
  indicator.show();

  BlockWriter strings(stringFile);
  BlockWriter index(indexFile);
  PairCompiler compiler(strings, index);
  while (!work.atEnd()) {
    compiler.addText(work.readView().text);
    indicator.step();
  }

  index.flush();
  strings.flush();
  indexFile.close();
  stringFile.close();
}

}  // namespace vocabrix
