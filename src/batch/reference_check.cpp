/*
 * Compares a language file with its reference one data line at a time, then checks that both hold
 * equally many. Each call of compare takes one line from the reference, so it must be called once
 * for every data line of the checked file, in order. countMismatch comes last: it reads the
 * reference to its end and relies on the line compare noted when the reference ran out.
 */
#include "batch/reference_check.hpp"

#include <algorithm>

#include "batch/batch_check.hpp"
#include "langfile/reference_texts.hpp"

namespace vocabrix {

namespace {

// Leading spaces of the text before its first other character; a text of spaces only has
// none, its spaces being its trailing ones.
std::size_t countLeadingSpaces(std::string_view text) {
  const std::string_view words = withoutTrailingSpaces(text);
  // For "  ab " this gives 2. With spaces only, words is empty and the search returns npos, which
  // min brings down to 0.
  return std::min(words.find_first_not_of(' '), words.size());
}

void noteSpaces(std::vector<std::string>& differences, std::string_view kind, std::size_t checked,
                std::size_t reference) {
  if (checked != reference) {
    differences.push_back(plural(checked, std::string(kind) + " space") +
                          ", the reference text has " + std::to_string(reference));
  }
}

}  // namespace

ReferenceCheck::ReferenceCheck(LineReader& reference, std::string referenceName)
    : referenceLines_(reference), referenceName_(std::move(referenceName)) {}

ReferenceCheck::Comparison ReferenceCheck::compare(const ParsedDataLine& checked,
                                                   std::uint64_t line, bool markedSame) {
  Comparison comparison;
  // Past the reference's end every comparison stays empty, so firstBeyondReference is set once
  // only.
  if (referenceEnded_) {
    return comparison;
  }
  const std::optional<ParsedDataLine> reference = referenceLines_.next();
  if (!reference) {
    referenceEnded_ = true;
    firstLineBeyondReference_ = line;
    comparison.firstBeyondReference = true;
    return comparison;
  }
  if (checked.maxLength != reference->maxLength) {
    comparison.differences.push_back("maximum length " + std::to_string(checked.maxLength) +
                                     ", the reference has " +
                                     std::to_string(reference->maxLength));
  }
  noteSpaces(comparison.differences, "leading", countLeadingSpaces(checked.text),
             countLeadingSpaces(reference->text));
  noteSpaces(comparison.differences, "trailing", countTrailingSpaces(checked.text),
             countTrailingSpaces(reference->text));
  comparison.translatable = needsTranslation(reference->text);
  const int trailing = static_cast<int>(countTrailingSpaces(checked.text));
  comparison.untranslated = isUntranslated(checked.text, trailing, reference->text, markedSame);
  // The same test with the mark left out, so a text marked as the same is still identical though
  // not untranslated.
  comparison.identical = isUntranslated(checked.text, trailing, reference->text, false);
  return comparison;
}

std::optional<ReferenceCheck::Mismatch> ReferenceCheck::countMismatch(std::uint64_t dataLines,
                                                                      std::uint64_t lastLine) {
  // Skipped when compare has already met the end; otherwise the empty loop only moves the data
  // line count forward.
  while (!referenceEnded_ && referenceLines_.next()) {
  }
  referenceEnded_ = true;
  const std::uint64_t referenceLines = referenceLines_.dataLineNumber();
  if (referenceLines == dataLines) {
    return std::nullopt;
  }
  // With 10 data lines against 8, compare noted the physical line of the ninth. A shorter file
  // gets its last line, raised to 1 when the file has no lines.
  const std::uint64_t line =
      dataLines > referenceLines ? firstLineBeyondReference_ : std::max<std::uint64_t>(lastLine, 1);
  return Mismatch{line, plural(dataLines, "data line") + ", the reference " + referenceName_ +
                            " has " + std::to_string(referenceLines)};
}

}  // namespace vocabrix
