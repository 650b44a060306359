// Writing the language file back: every data line rebuilt from its record and numbered anew,
// comment and empty lines in place, the rules for leftover lines and records, CR LF everywhere.

#include "output/save.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <utility>

#include "output/save_and_compile.hpp"
#include "output_session.hpp"
#include "support/screen_text.hpp"

namespace vocabrix {
namespace {

using test::Session;

struct RoundTrip {
  const char* what;
  std::string original;
  std::vector<std::pair<RecordNumber, std::string>> commits;
  // The language file another program left on disk before the save, when it is not as loaded:
  // the save keeps the user's version beside it, and `expected` is what the merge makes of the
  // records and that file.
  std::optional<std::string> onDiskAtSave;
  std::string expected;
};

const std::string longComment = ";" + std::string(299, 'c');

std::vector<RoundTrip> roundTrips() {
  return {
      {"gapped and repeated numbers, other prefixes",
       "0007: \"Alpha\",10\r\n0007: \"Beta\",10\r\n12345\"Gamma\",10\r\n\"Delta\",10\r\n",
       {},
       std::nullopt,
       "1---: \"Alpha\",10\r\n2---: \"Beta\",10\r\n3---: \"Gamma\",10\r\n4---: \"Delta\",10\r\n"},
      {"maximum lengths written as plain decimal",
       "1: \"a\",+40\r\n2: \"b\",$28\r\n3: \"c\",   007\r\n4: \"d\",$7f\r\n",
       {},
       std::nullopt,
       "1---: \"a\",40\r\n2---: \"b\",40\r\n3---: \"c\",7\r\n4---: \"d\",127\r\n"},
      {"comments before, between and after data lines, empty lines kept",
       ";head\r\n\r\n1: \"one\",5\r\n; between\r\n\r\n2: \"two\",5\r\n;tail\r\n\r\n",
       {{1, "TWO"}},
       std::nullopt,
       ";head\r\n\r\n1---: \"one\",5\r\n; between\r\n\r\n2---: \"TWO\",5\r\n;tail\r\n\r\n"},
      {"a semicolon after a space starts a data line",
       " ;not a comment\r\n1: \"x\",3\r\n",
       {},
       std::nullopt,
       "1---: \"\",0\r\n2---: \"x\",3\r\n"},
      {"a comment longer than 255 characters is cut",
       longComment + "\r\n1: \"a\",5\r\n",
       {},
       std::nullopt,
       longComment.substr(0, 255) + "\r\n1---: \"a\",5\r\n"},
      {"a Ctrl-Z ends the file; what follows it is lost",
       "1: \"a\",5\r\n;c\r\n\x1A;after\r\n2: \"b\",5\r\n",
       {},
       std::nullopt,
       "1---: \"a\",5\r\n;c\r\n"},
      {"a Ctrl-Z inside a line ends it there",
       ";c\r\n1: \"a\",5\x1Agarbage\r\n",
       {},
       std::nullopt,
       ";c\r\n1---: \"a\",5\r\n"},
      {"a last line without a line end gets one",
       "1: \"a\",5\r\n;last",
       {},
       std::nullopt,
       "1---: \"a\",5\r\n;last\r\n"},
      {"a lone line feed is part of the line, a CR without LF ends it",
       "1: \"a\",5\r;c\nd\r\n",
       {},
       std::nullopt,
       "1---: \"a\",5\r\n;c\nd\r\n"},
      {"a file with Unix line ends is saved with CR LF, its comments in place",
       ";head\n\n1: \"one\",5\n; between\n2: \"two\",5\n;tail",
       {{1, "TWO"}},
       std::nullopt,
       ";head\r\n\r\n1---: \"one\",5\r\n; between\r\n2---: \"TWO\",5\r\n;tail\r\n"},
      {"a file loaded with Unix line ends and given CR LF before the save",
       ";head\n1: \"one\",5\n;tail\n",
       {{0, "ONE"}},
       ";head\r\n1: \"one\",5\r\n;tail\r\n",
       ";head\r\n1---: \"ONE\",5\r\n;tail\r\n"},
      {"trailing spaces: exactly trailingCount after padding and after typed spaces",
       "1: \"Press any key  \",20\r\n2: \"word \",10\r\n3: \"   \",5\r\n4: \"plain\",9\r\n",
       {{0, "Press any key    "}, {1, "changed"}, {3, "plain  "}},
       std::nullopt,
       "1---: \"Press any key  \",20\r\n2---: \"changed \",10\r\n3---: \"   \",5\r\n"
       "4---: \"plain\",9\r\n"},
      {"fewer data lines than records: the rest are added at the end",
       "1: \"a\",5\r\n2: \"b\",5\r\n3: \"c\",5\r\n",
       {{2, "C"}},
       ";top\r\n1: \"a\",5\r\n;end\r\n",
       ";top\r\n1---: \"a\",5\r\n;end\r\n2---: \"b\",5\r\n3---: \"C\",5\r\n"},
      {"more data lines than records: the first extra data line ends the copy",
       "1: \"a\",5\r\n",
       {{0, "A"}},
       "1: \"a\",5\r\n;kept\r\n2: \"b\",5\r\n;lost\r\n3: \"c\",5\r\n",
       "1---: \"A\",5\r\n;kept\r\n"},
      {"a file of comments only has no records and stays as it was",
       ";one\r\n;two\r\n",
       {},
       std::nullopt,
       ";one\r\n;two\r\n"},
  };
}

// What the merge makes of the session's records and a file of that content.
std::string mergedWith(Session& session, const std::string& content) {
  session.scratch.write("other.lng", content);
  LineReader original(session.files.openForReading("other.lng"));
  File merged = session.files.create("merged.lng");
  BlockWriter out(merged);
  writeSavedFile(original, *session.workFile, HeldRecords{}, out, nullptr);
  out.flush();
  merged.close();
  return session.read("merged.lng");
}

// Each file comes back byte for byte as the rewrite rules make it, whatever its shape. A file
// that another program changed before the save is left as it is; the merge of the records with
// it follows the same rules.
TEST(SaveRoundTrip, RewritesEveryLineAsTheRulesSay) {
  for (const RoundTrip& c : roundTrips()) {
    SCOPED_TRACE(c.what);
    Session session;
    session.load("texts.lng", c.original);
    for (const auto& [record, text] : c.commits) {
      session.commit(record, text);
    }
    session.fileModified = true;
    if (c.onDiskAtSave) {
      session.scratch.write("texts.lng", *c.onDiskAtSave);
      session.run("ykxn");
      EXPECT_EQ(session.read("texts.lng"), *c.onDiskAtSave);
      EXPECT_TRUE(session.exists("texts.lng.save"));
      EXPECT_EQ(mergedWith(session, *c.onDiskAtSave), c.expected);
      continue;
    }
    session.run("yn");
    EXPECT_EQ(session.read("texts.lng"), c.expected);
    EXPECT_EQ(session.filesIn(), std::vector<std::string>{"texts.lng"})
        << "neither the work file nor a temporary file stays behind";
  }
}

// A ";@same" line right before a data line marks its record as right as the source. The save
// keeps the line where it was, as it was, while the record is marked, writes one before a record
// marked in the editor and drops the one before a record whose mark was cleared; a ";@same"
// that stands before a comment or an empty line marks nothing and is an ordinary comment.
TEST(SaveRoundTrip, KeepsWritesAndDropsTheSameMarks) {
  struct Case {
    const char* what;
    std::string original;
    std::vector<RecordNumber> toggled;
    std::string expected;
  };
  const Case cases[] = {
      {"marks kept in place, trailing spaces of the line and all",
       ";head\r\n;@same\r\n1: \"OK\",5\r\n2: \"two\",5\r\n;@same  \r\n3: \"%d\",5\r\n",
       {},
       ";head\r\n;@same\r\n1---: \"OK\",5\r\n2---: \"two\",5\r\n;@same  \r\n3---: \"%d\",5\r\n"},
      {"a mark set before a record, another cleared",
       ";@same\r\n1: \"OK\",5\r\n;c\r\n2: \"two\",5\r\n",
       {0, 1},
       "1---: \"OK\",5\r\n;c\r\n;@same\r\n2---: \"two\",5\r\n"},
      {"a mark before a comment or an empty line marks nothing and stays",
       ";@same\r\n;c\r\n1: \"a\",5\r\n;@same\r\n\r\n2: \"b\",5\r\n;@same\r\n",
       {},
       ";@same\r\n;c\r\n1---: \"a\",5\r\n;@same\r\n\r\n2---: \"b\",5\r\n;@same\r\n"},
      {"a mark on a record added after the file's last data line",
       "1: \"a\",5\r\n",
       {0},
       ";@same\r\n1---: \"a\",5\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session session;
    session.load("texts.lng", c.original);
    for (const RecordNumber record : c.toggled) {
      session.workFile->sameMarks().toggle(record);
    }
    session.fileModified = true;
    session.run("yn");
    EXPECT_EQ(session.read("texts.lng"), c.expected);
  }
}

// Numbers below 1000 are padded with hyphens to 4 characters; 4 digits and more get none.
TEST(SaveRoundTrip, NumbersRecordsPastTenThousandWithoutHyphens) {
  constexpr int count = 10002;
  std::string original;
  for (int n = 1; n <= count; ++n) {
    original += "0: \"t" + std::to_string(n) + "\",9\r\n";
  }
  Session session;
  session.load("big.lng", original);
  session.commit(count - 1, "last");
  session.run("yn");

  std::istringstream saved(session.read("big.lng"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(saved, line);) {
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(count));
  const std::pair<int, std::string> expected[] = {
      {1, "1---: \"t1\",9\r"},          {9, "9---: \"t9\",9\r"},
      {10, "10--: \"t10\",9\r"},        {99, "99--: \"t99\",9\r"},
      {100, "100-: \"t100\",9\r"},      {999, "999-: \"t999\",9\r"},
      {1000, "1000: \"t1000\",9\r"},    {9999, "9999: \"t9999\",9\r"},
      {10000, "10000: \"t10000\",9\r"}, {10002, "10002: \"last\",9\r"},
  };
  for (const auto& [number, line] : expected) {
    EXPECT_EQ(lines[static_cast<std::size_t>(number - 1)], line) << "line " << number;
  }
}

// An existing "new.lng" beside the edited file is neither used nor touched, and an edited file
// that is itself called "new.lng" is saved whole.
TEST(SaveRoundTrip, NewLngIsAnOrdinaryName) {
  {
    Session session;
    session.scratch.write("new.lng", "the user's own file\r\n");
    session.load("texts.lng", "1: \"a\",5\r\n");
    session.commit(0, "b");
    session.run("yn");
    EXPECT_EQ(session.read("texts.lng"), "1---: \"b\",5\r\n");
    EXPECT_EQ(session.read("new.lng"), "the user's own file\r\n");
  }
  {
    Session session;
    session.load("new.lng", ";keep\r\n1: \"a\",5\r\n2: \"b\",5\r\n");
    session.commit(1, "B");
    session.run("yn");
    EXPECT_EQ(session.read("new.lng"), ";keep\r\n1---: \"a\",5\r\n2---: \"B\",5\r\n");
  }
}

// The saved bytes are the file as loaded from then on: a touch, or a copy back of the same bytes,
// is no change by another program, and a change of the bytes is one.
TEST(SaveRoundTrip, SavedBytesAreTheFileAsLoaded) {
  Session session;
  session.load("texts.lng", ";keep\r\n1: \"a\",5\r\n");
  session.commit(0, "b");
  session.run("yn");
  const std::string saved = session.read("texts.lng");
  std::filesystem::remove("texts.lng");
  session.scratch.write("texts.lng", saved);
  EXPECT_FALSE(session.editedFile->changedByAnotherProgram());
  std::filesystem::remove("texts.lng");
  session.scratch.write("texts.lng", saved + "; theirs\r\n");
  EXPECT_TRUE(session.editedFile->changedByAnotherProgram());
}

// The spinner takes one step per record, star, bar, star, slash, star, dash, star, backslash,
// then again from the start, in light green under the blinking "Working...".
TEST(SaveIndicator, SpinnerStepsOncePerRecord) {
  std::string original;
  for (int n = 1; n <= 10; ++n) {
    original += "1: \"x\",5\r\n";
  }
  Session session;
  session.load("texts.lng", original);
  session.commit(0, "y");
  try {
    session.run("y");
  } catch (const KeyScriptExhausted&) {
  }
  EXPECT_EQ(session.backend.spinnerTrail(), " *\xB3*/*\xC4*\\*\xB3 ")
      << "ten steps, then the row is cleared for the compile question";

  const Screen& working = session.backend.screenAtLastStep();
  EXPECT_EQ(test::rowBytes(working, 11, 36, 45), "Working...");
  for (int column = 36; column <= 45; ++column) {
    EXPECT_EQ(working.at(column, 11).attr, makeAttribute(12, 0, true)) << "column " << column;
  }
  EXPECT_EQ(working.at(40, 12).attr, makeAttribute(10, 0));
  EXPECT_EQ(test::rowBytes(working, 15, 26, 52), "Save modifications ? (Y/n) ")
      << "the question stays while the file is written";
}

}  // namespace
}  // namespace vocabrix
