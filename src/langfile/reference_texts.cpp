#include "langfile/reference_texts.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/program_exit.hpp"
#include "langfile/data_lines.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

namespace {

std::int8_t heldInAByte(std::int64_t value) {
  return static_cast<std::int8_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int8_t>::min(), std::numeric_limits<std::int8_t>::max()));
}

}  // namespace

ReferenceTexts ReferenceTexts::load(FileServices& files, LineReader& languageFile) {
  ReferenceTexts reference(files, WorkFile::create(files, referenceFileName));
  DataLineSource dataLines(languageFile);
  while (const std::optional<ParsedDataLine> line = dataLines.next()) {
    reference.file_.write(line->text, heldInAByte(line->maxLength),
                          heldInAByte(static_cast<std::int64_t>(countTrailingSpaces(line->text))));
  }
  languageFile.close();
  // A failed write shows up now, before the first file is edited.
  reference.file_.flush();
  return reference;
}

ReferenceTexts::~ReferenceTexts() {
  if (!file_.isOpen()) {
    return;
  }
  try {
    closeAndDelete();
  } catch (const ProgramExit&) {
    // The run ends with its own exit code; a reference copy left behind harms nothing.
  }
}

std::string_view ReferenceTexts::text(RecordNumber record) {
  if (!holds(record)) {
    return {};
  }
  file_.seek(record);
  return file_.readView().text;
}

void ReferenceTexts::closeAndDelete() {
  file_.closeAndDelete(*files_);
}

bool needsTranslation(std::string_view referenceText) {
  return !withoutTrailingSpaces(referenceText).empty();
}

bool isUntranslated(std::string_view text, int trailingCount, std::string_view referenceText,
                    bool markedSame) {
  return !markedSame && needsTranslation(referenceText) &&
         withoutTrailingSpaces(text) == withoutTrailingSpaces(referenceText) &&
         countTrailingSpaces(referenceText) == static_cast<std::size_t>(std::max(trailingCount, 0));
}

}  // namespace vocabrix
