#include "langfile/text_search.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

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

constexpr std::uint64_t everyLane = 0x0101010101010101;
constexpr std::uint64_t laneHighBits = 0x8080808080808080;

// Eight characters as a word, lane k holding character k whatever the byte order; a piece
// shorter than eight is padded with zeros.
std::uint64_t wordAt(const std::uint8_t* characters, std::size_t available) {
  std::uint64_t word = 0;
  if (available >= 8) {
    std::memcpy(&word, characters, 8);  // a fixed size, which the compiler makes one load
  } else {
    std::memcpy(&word, characters, available);
  }
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t swapped = 0;
    for (int lane = 0; lane < 8; ++lane) {
      swapped = (swapped << 8) | ((word >> (8 * lane)) & 0xFF);
    }
    word = swapped;
  }
  return word;
}

// How often a character of a message text is met, roughly, for the order of the comparisons:
// the blank most, then the letters as European texts use them, then digits; any other character
// (punctuation, accented letters, symbols) least.
int commonness(std::uint8_t folded) {
  constexpr std::string_view lettersByUse = "zqjxkvbpgwyfmculdhrsnioate";
  if (folded == ' ') {
    return 100;
  }
  if (const std::size_t rank = lettersByUse.find(static_cast<char>(folded));
      rank != std::string_view::npos) {
    return 40 + static_cast<int>(rank);
  }
  return folded >= '0' && folded <= '9' ? 20 : 0;
}

// The high bit of every lane in which the word's byte and the code's, repeated in every lane,
// are equal, and of no other lane.
std::uint64_t lanesEqual(std::uint64_t word, std::uint64_t repeatedCode) {
  constexpr std::uint64_t lowBits = ~laneHighBits;
  const std::uint64_t differences = word ^ repeatedCode;
  return ~(((differences & lowBits) + lowBits) | differences | lowBits);
}

// The lanes of the places 0..last of a word's eight (all of them when last is 7 or more).
std::uint64_t placesUpTo(std::size_t last) {
  return last >= 7 ? laneHighBits : laneHighBits & ((std::uint64_t{1} << (8 * (last + 1))) - 1);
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
  const Cp437CaseTable& lower = cp437LowerCase();
  for (std::size_t k = 0; k < folded_.size(); ++k) {
    // The codes that fold to the character: itself and its other case, if any (the case table
    // joins at most two codes, the two cases of a letter).
    std::vector<std::uint8_t> codes;
    for (int code = 0; code < 256; ++code) {
      if (lower[static_cast<std::size_t>(code)] == static_cast<std::uint8_t>(folded_[k])) {
        codes.push_back(static_cast<std::uint8_t>(code));
      }
    }
    steps_.push_back(Step{k, everyLane * codes.front(), everyLane * codes.back()});
  }
  // The least common characters first: most places are ruled out by the first one or two.
  std::stable_sort(steps_.begin(), steps_.end(), [this](const Step& a, const Step& b) {
    return commonness(static_cast<std::uint8_t>(folded_[a.offset])) <
           commonness(static_cast<std::uint8_t>(folded_[b.offset]));
  });
}

// Eight places at a time, as the lanes of a word: a lane stays marked while the pattern's
// characters compared so far stand at their offsets from its place; a word whose lanes are all
// gone is left at once. The lanes come in order, so the lowest left is the leftmost match.
std::size_t TextPattern::findIn(std::string_view text) const {
  const std::size_t length = folded_.size();
  if (length > text.size()) {
    return std::string_view::npos;
  }
  if (length == 0) {
    return 0;
  }
  const auto* characters = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t lastStart = text.size() - length;
  for (std::size_t first = 0; first <= lastStart; first += wordBytes) {
    std::uint64_t places = placesUpTo(lastStart - first);
    for (const Step& step : steps_) {
      const std::size_t at = first + step.offset;
      const std::uint64_t word = wordAt(characters + at, text.size() - at);
      places &= lanesEqual(word, step.code) | lanesEqual(word, step.otherCase);
      if (places == 0) {
        break;
      }
    }
    if (places != 0) {
      return first + static_cast<std::size_t>(std::countr_zero(places)) / 8;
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
