// The untranslated count made in ranges, beside the check in ranges, is the count made in order
// as the lines are checked in one go: records matched by number whatever comment lines either
// file holds, a reference shorter or longer than the file, ";@same" marks right before a cut,
// a Ctrl-Z in either file, the two files with different line ends, reference texts that leave
// nothing to translate, and a reference long enough for its noted starts to be used; from one
// range up to one per byte, so that cuts fall at every line start of both files.

#include "langfile/untranslated_ranges.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "langfile/line_check.hpp"
#include "langfile/reference_texts.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

constexpr const char* fileName = "texts.lng";
constexpr const char* referenceName = "english.lng";

std::string lines(const std::vector<std::string>& each, const std::string& end) {
  std::string text;
  for (const std::string& line : each) {
    text += line + end;
  }
  return text;
}

// Records 1, 4, 6 and 8 are untranslated against `reference`; 2 and 7 are marked, 3 is
// translated, 5 and 9 have reference texts that need no translation.
const std::vector<std::string> translation = {
    "; comment",         "1: \"One\",10",    ";@same",         "2: \"OK\",5",
    "3: \"Trois\",10",   "4: \"Four  \",10", "; between",      "5: \"\",10",
    "6: \"Six\",10",     ";@same",           "7: \"Seven\",10", "8: \"Eight\",10",
    "9: \"   \",10",
};
const std::vector<std::string> reference = {
    "1: \"One\",10", "; other",          "; comments",       "2: \"OK\",5",
    "3: \"Three\",10", "",               "4: \"Four  \",10", "5: \"\",10",
    "6: \"Six\",10", "7: \"Seven\",10",  "; here",           "8: \"Eight\",10",
    "9: \"   \",10",
};

std::vector<std::string> firstDataLines(std::vector<std::string> all, std::size_t count) {
  std::size_t data = 0;
  const auto past = std::find_if(all.begin(), all.end(), [&](const std::string& line) {
    return isDataLine(line) && ++data > count;
  });
  all.erase(past, all.end());
  return all;
}

// Every third of `count` records translated, a comment after every fifth line of the file and
// after every seventh of the reference.
std::string manyLines(int count, bool translated) {
  std::string all;
  for (int n = 1; n <= count; ++n) {
    std::string text = "text " + std::to_string(n);
    if (translated && n % 3 == 0) {
      text += " (fr)";
    }
    all += std::to_string(n) + ": \"" + text + "\",127\r\n";
    if (n % (translated ? 5 : 7) == 0) {
      all += "; after " + std::to_string(n) + "\r\n";
    }
    if (translated && n % 1000 == 0) {
      all += ";@same\r\n";
    }
  }
  return all;
}

struct Counted {
  LineFindings findings;
  std::optional<RecordNumber> untranslated;
  RecordNumber referenceRecords = 0;
};

class UntranslatedRangesTest : public ::testing::Test {
 protected:
  test::ScratchDirectory scratch;
  FileServices files;

  // The check and the count in one go, or in `ranges` ranges; the count is left out when a line
  // was refused, as the load stops at the error box then.
  Counted count(std::optional<std::size_t> ranges) {
    LineReader referenceReader(files.openForReading(referenceName));
    ReferenceTexts texts = ReferenceTexts::load(files, referenceReader);
    std::optional<UntranslatedCount> untranslated = texts.countUntranslated();
    EXPECT_TRUE(untranslated.has_value());
    LineReader reader(files.openForReading(fileName));
    Counted counted;
    if (ranges) {
      // One thread for each range, or fewer, each taking ranges in turn.
      std::optional<LineFindings> found = checkAndCountInRanges(
          files, reader, *ranges, std::min<std::size_t>(*ranges, *ranges % 3 + 1), nullptr,
          *untranslated);
      EXPECT_TRUE(found.has_value());
      counted.findings = std::move(*found);
    } else {
      counted.findings = checkLines(reader, nullptr, [&](const ParsedDataLine& line, bool marked) {
        untranslated->add(line.text, marked);
      });
    }
    if (!counted.findings.refused) {
      counted.untranslated = untranslated->finish(texts);
      counted.referenceRecords = texts.count();
    }
    texts.closeAndDelete();
    return counted;
  }

  // Compares every number of ranges with the count in one go, which must be `expected`.
  void expectTheCountInOneGo(const std::string& content, const std::string& referenceContent,
                             std::optional<RecordNumber> expected, std::size_t mostRanges) {
    scratch.write(fileName, content);
    scratch.write(referenceName, referenceContent);
    const Counted inOneGo = count(std::nullopt);
    EXPECT_EQ(inOneGo.untranslated, expected);
    std::vector<std::size_t> counts;
    for (std::size_t ranges = 1; ranges <= std::min<std::size_t>(mostRanges, 24); ++ranges) {
      counts.push_back(ranges);
    }
    if (mostRanges > 24) {
      counts.push_back(mostRanges / 3);
      counts.push_back(mostRanges);
    }
    for (const std::size_t ranges : counts) {
      SCOPED_TRACE("ranges: " + std::to_string(ranges));
      const Counted inRanges = count(ranges);
      EXPECT_EQ(inRanges.untranslated, inOneGo.untranslated);
      EXPECT_EQ(inRanges.referenceRecords, inOneGo.referenceRecords);
      EXPECT_EQ(inRanges.findings.dataLines, inOneGo.findings.dataLines);
      ASSERT_EQ(inRanges.findings.refused.has_value(), inOneGo.findings.refused.has_value());
      if (inOneGo.findings.refused) {
        EXPECT_EQ(inRanges.findings.refused->dataLineNumber,
                  inOneGo.findings.refused->dataLineNumber);
      }
      if (testing::Test::HasFailure()) {
        return;
      }
    }
  }
};

TEST_F(UntranslatedRangesTest, RangesCountWhatACountInOrderCounts) {
  std::vector<std::string> refusedLate = translation;
  refusedLate.push_back("10: \"Far too long\",3");
  std::vector<std::string> lineFeedInside = translation;
  lineFeedInside.insert(lineFeedInside.begin() + 2, "; a\nb");
  std::vector<std::string> withCut = reference;
  withCut[8] = "6: \"Si\x1a" "x\",10";
  const struct {
    const char* what;
    std::string content;
    std::string reference;
    std::optional<RecordNumber> untranslated;
  } cases[] = {
      {"other comment lines", lines(translation, "\r\n"), lines(reference, "\r\n"), 4},
      {"a shorter reference", lines(translation, "\r\n"),
       lines(firstDataLines(reference, 5), "\r\n"), 2},
      {"a longer reference", lines(translation, "\r\n"),
       lines(reference, "\r\n") + "10: \"Ten\",10\r\n; end\r\n11: \"Eleven\",10\r\n", 4},
      {"an empty reference", lines(translation, "\r\n"), "; nothing\r\n", 0},
      {"a refused line in a later range", lines(refusedLate, "\r\n"), lines(reference, "\r\n"),
       std::nullopt},
      {"Ctrl-Z ends the file", lines(firstDataLines(translation, 4), "\r\n") + "\x1a" +
                                   lines(firstDataLines(reference, 9), "\r\n"),
       lines(reference, "\r\n"), 2},
      {"Ctrl-Z ends the reference", lines(translation, "\r\n"),
       lines(firstDataLines(reference, 6), "\r\n") + "\x1a" + lines(reference, "\r\n"), 3},
      {"Ctrl-Z inside a line of the reference", lines(translation, "\r\n"),
       lines(withCut, "\r\n"), 2},
      {"Unix line ends against CR LF", lines(translation, "\n"), lines(reference, "\r\n"), 4},
      {"CR LF against Unix line ends", lines(translation, "\r\n"), lines(reference, "\n"), 4},
      {"CR alone against Unix line ends, no last line end",
       lines(translation, "\r") + "10: \"Ten\",10", lines(reference, "\n") + "10: \"Ten\",10", 5},
      {"a line feed inside a comment of a CR LF file", lines(lineFeedInside, "\r\n"),
       lines(reference, "\n"), 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectTheCountInOneGo(c.content, c.reference, c.untranslated,
                          std::max(c.content.size(), c.reference.size()) + 2);
    if (testing::Test::HasFailure()) {
      return;
    }
  }
}

// Readings that start at the reference's noted starts, ranges after ranges: a reference of
// several times ReferenceIndex::step records, longer than the file, with marks in the file.
TEST_F(UntranslatedRangesTest, RangesFindTheirRecordsThroughTheNotedStarts) {
  constexpr int records = 3 * static_cast<int>(ReferenceIndex::step) + 500;
  // The marks stand before records 1001, 2001...: 12 of them, 4 on a translated record.
  const RecordNumber untranslated = records - records / 3 - (12 - 4);
  expectTheCountInOneGo(manyLines(records, true), manyLines(records + 3000, false),
                        untranslated, 24);
}

}  // namespace
}  // namespace vocabrix
