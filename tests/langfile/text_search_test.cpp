// Finding a text among the records: case ignored in the letters that have both cases, the texts
// as they will be saved, the order of the records searched and the wrap round the file's end,
// and several sources searched together.

#include "langfile/text_search.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "support/scratch_directory.hpp"

namespace vocabrix {
namespace {

// Where the pattern first stands in a text, from 0, or -1.
int positionOf(std::string_view pattern, std::string_view text) {
  const std::size_t at = TextPattern(pattern).findIn(text);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

TEST(TextPattern, IgnoresCaseInTheLettersThatHaveBoth) {
  struct Case {
    const char* pattern;
    const char* text;
    int position;
  };
  const Case cases[] = {
      {"open", "Unable to OPEN file", 10},
      {"OPEN", "unable to open file", 10},
      {"caf\x90", "un caf\x82 noir", 3},  // É finds é
      {"\x81"
       "ber",
       "\x9A"
       "BER alles",
       0},                     // ü finds Ü
      {"\xE4", "x\xE5", 1},    // Σ finds σ
      {"\x85", "A", -1},       // à has no upper case in the code page: not A
      {"a", "\x85", -1},       // nor is à an a
      {"file", "fil", -1},     // longer than the text
      {"le", "file", 2},       // at the very end
      {"ab", "aab", 1},        // a first character matched in vain
      {"x y", "x  y x y", 5},  // spaces are characters like any other
  };
  for (const Case& c : cases) {
    EXPECT_EQ(positionOf(c.pattern, c.text), c.position) << c.pattern << " in " << c.text;
  }
}

// The first place where every character matches, case folded, looked for one place at a time.
std::size_t naivelyFound(std::string_view pattern, std::string_view text) {
  const Cp437CaseTable& lower = cp437LowerCase();
  const auto fold = [&](char ch) { return lower[static_cast<std::uint8_t>(ch)]; };
  for (std::size_t start = 0; start + pattern.size() <= text.size(); ++start) {
    std::size_t k = 0;
    while (k < pattern.size() && fold(text[start + k]) == fold(pattern[k])) {
      ++k;
    }
    if (k == pattern.size()) {
      return start;
    }
  }
  return std::string_view::npos;
}

// The pattern finds what a plain character-by-character search finds, for texts and patterns
// drawn from characters that test the folding and the eight-at-a-time scan: letters in both
// cases, accented letters, blanks, and the codes 0, 1, 0x80 and 0xFF, at every length and
// offset, across the eight-character steps.
TEST(TextPattern, FindsWhatAPlainSearchFinds) {
  const std::string alphabet = std::string("aAbBeEzZ \x82\x90\x01\x80\xFF") + '\0';
  std::mt19937 random(20261224);
  const auto pick = [&](std::size_t size) {
    std::string text;
    for (std::size_t k = 0; k < size; ++k) {
      text += alphabet[random() % alphabet.size()];
    }
    return text;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string text = pick(random() % 40);
    std::string pattern = pick(1 + random() % 4);
    if (!text.empty() &&
        random() % 2 == 0) {  // a piece of the text, its case changed here and there
      const std::size_t start = random() % text.size();
      pattern = text.substr(start, 1 + random() % std::min<std::size_t>(6, text.size() - start));
      for (char& ch : pattern) {
        if (random() % 3 == 0 && std::isalpha(static_cast<unsigned char>(ch))) {
          ch = static_cast<char>(ch ^ 0x20);
        }
      }
    }
    ASSERT_EQ(TextPattern(pattern).findIn(text), naivelyFound(pattern, text))
        << "pattern of " << pattern.size() << " in a text of " << text.size() << ", round "
        << round;
  }
}

class WorkFileSearch : public ::testing::Test {
 protected:
  void write(const std::vector<WorkRecord>& records) {
    for (const WorkRecord& record : records) {
      work.write(record);
    }
  }
  std::optional<FoundText> find(std::string_view text, RecordNumber current,
                                SearchDirection direction) {
    std::array<TextSource*, 1> sources{&texts};
    return findAround(sources, TextPattern(text), current, work.recordCount(), direction);
  }

  test::ScratchDirectory scratch;
  FileServices files;
  WorkFile work = WorkFile::create(files);
  WorkFileTexts texts{work};
};

// The text matched is the saved one: the spaces that pad a visited record to its maximum are not
// part of it, the trailing spaces it was loaded with are.
TEST_F(WorkFileSearch, MatchesTheTextAsSaved) {
  write({{"abc       ", 10, 0}, {"de        ", 10, 2}});
  EXPECT_FALSE(find("c ", 1, SearchDirection::forward));
  EXPECT_TRUE(find("e  ", 0, SearchDirection::forward));
  EXPECT_FALSE(find("e   ", 0, SearchDirection::forward));
}

// Which record a find reaches, from which one, in which direction, and whether it wrapped.
TEST_F(WorkFileSearch, FindsTheNextRecordRoundTheFile) {
  // 3000 records across three blocks; "needle" stands in records 10, 1500 and 2999.
  std::vector<WorkRecord> records;
  for (int n = 0; n < 3000; ++n) {
    records.push_back({"text " + std::to_string(n), 30, 0});
  }
  for (const int n : {10, 1500, 2999}) {
    records[static_cast<std::size_t>(n)].text = "a Needle " + std::to_string(n);
  }
  write(records);
  struct Case {
    RecordNumber current;
    SearchDirection direction;
    RecordNumber found;
    bool wrapped;
  };
  constexpr auto forward = SearchDirection::forward;
  constexpr auto backward = SearchDirection::backward;
  const Case cases[] = {
      {0, forward, 10, false},      {10, forward, 1500, false},  // not the current record
      {1500, forward, 2999, false}, {2999, forward, 10, true},  {2000, backward, 1500, false},
      {1500, backward, 10, false},  {10, backward, 2999, true}, {0, backward, 2999, true},
  };
  for (const Case& c : cases) {
    const std::optional<FoundText> found = find("NEEDLE", c.current, c.direction);
    ASSERT_TRUE(found) << c.current;
    EXPECT_EQ(found->match.record, c.found) << c.current;
    EXPECT_EQ(found->match.position, 3) << c.current;
    EXPECT_EQ(found->wrapped, c.wrapped) << c.current;
    EXPECT_EQ(found->source, 0u);
  }
  // The only match in the current record is found last, after the wrap.
  work.seek(1500);
  work.write({"text", 30, 0});
  work.seek(2999);
  work.write({"text", 30, 0});
  const std::optional<FoundText> only = find("needle", 10, SearchDirection::forward);
  ASSERT_TRUE(only);
  EXPECT_EQ(only->match.record, 10);
  EXPECT_TRUE(only->wrapped);
  EXPECT_FALSE(find("no such text", 10, SearchDirection::forward));
  EXPECT_FALSE(find("no such text", 10, SearchDirection::backward));
}

// Texts by record number held in memory, standing for a second source beside the work file.
class TextsInMemory final : public TextSource {
 public:
  explicit TextsInMemory(std::vector<std::string> texts) : texts_(std::move(texts)) {}
  std::optional<TextMatch> find(const TextPattern& pattern, RecordNumber first, RecordNumber last,
                                SearchDirection direction) override {
    for (RecordNumber k = 0; k < last - first; ++k) {
      const RecordNumber record = direction == SearchDirection::forward ? first + k : last - 1 - k;
      const std::size_t at = pattern.findIn(texts_[static_cast<std::size_t>(record)]);
      if (at != std::string_view::npos) {
        return TextMatch{record, static_cast<int>(at) + 1};
      }
    }
    return std::nullopt;
  }

 private:
  std::vector<std::string> texts_;
};

// With two sources the first record that holds a match in either wins; on one record the first
// source does.
TEST_F(WorkFileSearch, SeveralSourcesAreSearchedRecordByRecord) {
  std::vector<WorkRecord> records(40000, WorkRecord{"work text", 20, 0});
  records[30000].text = "work key";
  records[35000].text = "work key";
  write(records);
  std::vector<std::string> others(40000, "other text");
  others[20000] = "other key";
  others[35000] = "key other";
  TextsInMemory other(std::move(others));
  std::array<TextSource*, 2> sources{&texts, &other};
  const auto find = [&](RecordNumber current, SearchDirection direction) {
    return findAround(sources, TextPattern("key"), current, 40000, direction);
  };
  std::optional<FoundText> found = find(0, SearchDirection::forward);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->match.record, 20000);
  EXPECT_EQ(found->source, 1u);
  EXPECT_EQ(found->match.position, 7);
  found = find(20000, SearchDirection::forward);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->match.record, 30000);
  EXPECT_EQ(found->source, 0u);
  found = find(39999, SearchDirection::backward);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->match.record, 35000);
  EXPECT_EQ(found->source, 0u) << "the work file's text comes first on the same record";
}

}  // namespace
}  // namespace vocabrix
