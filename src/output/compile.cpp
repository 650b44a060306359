#include "output/compile.hpp"

#include "output/block_writer.hpp"
#include "output/compiled_names.hpp"
#include "output/pair_compiler.hpp"
#include "output/working_indicator.hpp"

namespace vocabrix {

void compileLanguage(ProgramState& state) {
  const CompiledNames names = compiledNames(state.targetName);
  state.targetName = names.stringFile;
  File stringFile = state.files.create(state.targetName);
  state.targetName = names.indexFile;
  File indexFile = state.files.create(state.targetName);

  WorkFile& work = *state.workFile;
  work.seek(0);
  WorkingIndicator indicator(state.console);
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
