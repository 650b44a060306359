#include "langfile/text_search.hpp"

#include <algorithm>

#include "console/cp437.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

namespace {

// The records a find asks of every source before it looks at the next ones: the first record
// that holds a match in any source wins, so no source is read far beyond it.
constexpr RecordNumber recordsPerTurn = 16 * workFileBlockRecords;

std::uint8_t lowerCase(char ch) {
  return cp437LowerCase()[static_cast<std::uint8_t>(ch)];
}

// The text as the save writes it: the padding to the maximum length taken off, the trailing
// spaces the text had when it was loaded kept.
std::string_view savedText(const WorkRecordView& record) {
  const std::size_t kept = withoutTrailingSpaces(record.text).size() +
                           static_cast<std::size_t>(std::max<int>(record.trailingCount, 0));
  return record.text.substr(0, std::min(record.text.size(), kept));
}

// The better of two matches: the earlier record (the later one, backwards); on the same record
// the one found first, in the earlier source.
bool isBetter(const TextMatch& candidate, const std::optional<FoundText>& best,
              SearchDirection direction) {
  if (!best) {
    return true;
  }
  return direction == SearchDirection::forward ? candidate.record < best->match.record
                                               : candidate.record > best->match.record;
}

std::optional<FoundText> findInRecords(std::span<TextSource* const> sources,
                                       const TextPattern& pattern, RecordNumber first,
                                       RecordNumber last, SearchDirection direction) {
  const bool forward = direction == SearchDirection::forward;
  for (RecordNumber done = 0; done < last - first; done += recordsPerTurn) {
    const RecordNumber size = std::min(recordsPerTurn, last - first - done);
    const RecordNumber turnFirst = forward ? first + done : last - done - size;
    std::optional<FoundText> best;
    for (std::size_t source = 0; source < sources.size(); ++source) {
      const std::optional<TextMatch> match =
          sources[source]->find(pattern, turnFirst, turnFirst + size, direction);
      if (match && isBetter(*match, best, direction)) {
        best = FoundText{*match, source, false};
      }
    }
    if (best) {
      return best;
    }
  }
  return std::nullopt;
}

}  // namespace

TextPattern::TextPattern(std::string_view text) {
  folded_.reserve(text.size());
  for (const char ch : text) {
    folded_ += static_cast<char>(lowerCase(ch));
  }
}

// A plain scan: the texts are short (at most 255 characters), so a cleverer search would not
// pay for its set-up. The first character is compared first since it rarely matches.
std::size_t TextPattern::findIn(std::string_view text) const {
  const std::size_t length = folded_.size();
  if (length > text.size()) {
    return std::string_view::npos;
  }
  const Cp437CaseTable& lower = cp437LowerCase();
  const auto* characters = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto* wanted = reinterpret_cast<const std::uint8_t*>(folded_.data());
  const std::size_t lastStart = text.size() - length;
  for (std::size_t start = 0; start <= lastStart; ++start) {
    if (length == 0) {
      return start;
    }
    if (lower[characters[start]] != wanted[0]) {
      continue;
    }
    std::size_t k = 1;
    while (k < length && lower[characters[start + k]] == wanted[k]) {
      ++k;
    }
    if (k == length) {
      return start;
    }
  }
  return std::string_view::npos;
}

std::optional<TextMatch> WorkFileTexts::find(const TextPattern& pattern, RecordNumber first,
                                             RecordNumber last, SearchDirection direction) {
  const bool forward = direction == SearchDirection::forward;
  RecordNumber done = 0;
  while (done < last - first) {
    const RecordNumber wanted = std::min(workFileBlockRecords, last - first - done);
    const RecordNumber blockFirst = forward ? first + done : last - done - wanted;
    const std::span<const std::uint8_t> block = workFile_.readBlock(blockFirst, wanted);
    const auto count = static_cast<RecordNumber>(block.size() / workRecordSize);
    if (count == 0) {
      break;
    }
    for (RecordNumber k = 0; k < count; ++k) {
      const RecordNumber index = forward ? k : count - 1 - k;
      const WorkRecordView record =
          viewWorkRecord(block.data() + static_cast<std::size_t>(index) * workRecordSize);
      const std::size_t at = pattern.findIn(savedText(record));
      if (at != std::string_view::npos) {
        return TextMatch{blockFirst + index, static_cast<int>(at) + 1};
      }
    }
    done += count;
  }
  return std::nullopt;
}

std::optional<FoundText> findAround(std::span<TextSource* const> sources,
                                    const TextPattern& pattern, RecordNumber current,
                                    RecordNumber recordCount, SearchDirection direction) {
  const bool forward = direction == SearchDirection::forward;
  std::optional<FoundText> found =
      forward ? findInRecords(sources, pattern, current + 1, recordCount, direction)
              : findInRecords(sources, pattern, 0, current, direction);
  if (found) {
    return found;
  }
  found = forward ? findInRecords(sources, pattern, 0, current + 1, direction)
                  : findInRecords(sources, pattern, current, recordCount, direction);
  if (found) {
    found->wrapped = true;
  }
  return found;
}

}  // namespace vocabrix
