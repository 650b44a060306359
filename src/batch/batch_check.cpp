#include "batch/batch_check.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "batch/held_diagnostics.hpp"
#include "batch/reference_check.hpp"
#include "console/cp437.hpp"
#include "langfile/line_syntax.hpp"
#include "langfile/same_marks.hpp"
#include "langfile/text_encoding.hpp"

namespace vocabrix {

namespace {

// What stood where the maximum length was read, in double quotes, with control characters,
// quotes and backslashes escaped so that the message stays on one readable line.
std::string quoted(std::string_view source) {
  std::string out = "\"";
  for (const char ch : source) {
    const auto code = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (ch == '\t') {
      out += "\\t";
    } else if (code < 0x20 || code == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
      out += escaped;
    } else {
      out += ch;
    }
  }
  out += '"';
  return out;
}

// Follows one file through the reader, numbering physical and data lines, and passes every
// finding to the listener with the severity the options give it.
class FileChecker {
 public:
  FileChecker(LineReader& reader, const CheckOptions& options, CheckListener& listener)
      : reader_(reader), options_(options), listener_(listener) {
    if (options.reference != nullptr) {
      reference_.emplace(*options.reference, options.referenceName);
      summary_.translatable = 0;
    }
  }

  CheckSummary run() {
    if (reader_.startsWithByteOrderMark()) {
      report(Severity::error, 1,
             "starts with a UTF-8 byte-order mark, which the host reads as the first line's "
             "first three characters");
    }
    std::string line;
    while (!reader_.atEnd()) {
      reader_.readLine(line);
      ++physicalLine_;
      checkLine(line, reader_.lastLineFacts());
    }
    reportLineFeeds();
    reportTextAfterCtrlZ();
    reportAgainstReference();
    releaseInLineOrder();
    return summary_;
  }

 private:
  void report(Severity severity, std::uint64_t line, std::string message,
              std::uint64_t dataLine = 0) {
    const Diagnostic found = counted(severity, line, std::move(message), dataLine);
    if (holding_) {
      held_.hold(found);
    } else {
      listener_.diagnostic(found);
    }
  }
  Diagnostic counted(Severity severity, std::uint64_t line, std::string message,
                     std::uint64_t dataLine = 0) {
    if (options_.strict) {
      severity = Severity::error;
    }
    ++(severity == Severity::error ? summary_.errors : summary_.warnings);
    return Diagnostic{line, severity, std::move(message), dataLine};
  }
  // A finding made at the end of the file about the line it names, which may be an earlier one:
  // from that line on, the findings are held back until it is known (holdFromHere).
  void reportLate(Severity severity, std::uint64_t line, std::string message) {
    late_.push_back(counted(severity, line, std::move(message)));
  }
  void holdFromHere() { holding_ = true; }

  // The findings made at the end merged, by line, with those held back since the first of them.
  void releaseInLineOrder() {
    std::stable_sort(late_.begin(), late_.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    auto next = late_.begin();
    const auto lateUpTo = [&](std::uint64_t line) {
      for (; next != late_.end() && next->line <= line; ++next) {
        listener_.diagnostic(*next);
      }
    };
    held_.release(
        [&](const Diagnostic& found) {
          lateUpTo(found.line);
          listener_.diagnostic(found);
        },
        [&](const CheckedText& text) {
          lateUpTo(text.line);
          listener_.dataLine(text);
        });
    for (; next != late_.end(); ++next) {
      listener_.diagnostic(*next);
    }
  }
  void report(Severity severity, std::string message) {
    report(severity, physicalLine_, std::move(message));
  }
  // A finding about the data line just read, prefixed with its number.
  void reportOnDataLine(Severity severity, const std::string& message) {
    report(severity, physicalLine_,
           "data line " + std::to_string(summary_.dataLines) + ": " + message, summary_.dataLines);
  }

  void checkLine(std::string_view line, const LineFacts& facts) {
    noteLineFeeds(facts);
    lastLineEndedAtCtrlZ_ = facts.endedAtCtrlZ;
    const bool markedSame = marks_.take(line, isDataLine(line));
    if (!isDataLine(line)) {
      if (facts.cut()) {
        report(Severity::warning, "comment line of " + std::to_string(facts.fullLength) +
                                      " characters cut to its first 255");
      }
      return;
    }
    ++summary_.dataLines;
    checkDataLine(line, facts, markedSame);
  }

  // markedSame: the line stands right after a ";@same" line.
  void checkDataLine(std::string_view line, const LineFacts& facts, bool markedSame) {
    if (facts.cut()) {
      reportOnDataLine(Severity::warning, "line of " + std::to_string(facts.fullLength) +
                                              " characters cut to its first 255");
    }
    const ParsedDataLine parsed = parseDataLine(line);
    checkSyntax(parsed);
    checkEncoding(parsed.text);
    for (const DataLineProblem problem : dataLineProblems(parsed)) {
      reportOnDataLine(Severity::error, describeDataLineProblem(problem, parsed));
    }
    const bool identical = compareWithReference(parsed, markedSame);
    // An empty text has no place of its own in the line.
    const std::uint64_t column =
        parsed.text.empty() ? 0 : static_cast<std::uint64_t>(parsed.text.data() - line.data()) + 1;
    const CheckedText text{parsed.text, physicalLine_, column, summary_.dataLines, identical};
    if (holding_) {
      held_.hold(text);
    } else {
      listener_.dataLine(text);
    }
  }

  // The reference's data line at the same place: what differs, and whether the text is the
  // reference's. Untranslated texts are counted and, unless each is to be listed, reported in
  // one line at the end. Returns whether the text is the reference's exactly (marked as right
  // as the source or not).
  bool compareWithReference(const ParsedDataLine& parsed, bool markedSame) {
    if (!reference_) {
      return false;
    }
    const ReferenceCheck::Comparison comparison =
        reference_->compare(parsed, physicalLine_, markedSame);
    if (comparison.firstBeyondReference) {
      holdFromHere();
    }
    for (const std::string& difference : comparison.differences) {
      reportOnDataLine(Severity::warning, difference);
    }
    if (comparison.translatable) {
      ++*summary_.translatable;
    }
    if (comparison.untranslated) {
      noteUntranslated();
    }
    return comparison.identical;
  }

  void noteUntranslated() {
    if (summary_.untranslated == 0) {
      firstUntranslatedLine_ = physicalLine_;
      if (!options_.listUntranslated) {
        holdFromHere();
      }
    }
    ++summary_.untranslated;
    if (options_.listUntranslated) {
      reportOnDataLine(Severity::warning, "text identical to the reference (untranslated)");
    }
  }

  void reportAgainstReference() {
    if (!reference_) {
      return;
    }
    if (const std::optional<ReferenceCheck::Mismatch> mismatch =
            reference_->countMismatch(summary_.dataLines, physicalLine_)) {
      reportLate(Severity::error, mismatch->line, mismatch->message);
    }
    const std::uint64_t untranslated = summary_.untranslated;
    if (untranslated == 0 || options_.listUntranslated) {
      return;
    }
    reportLate(Severity::warning, firstUntranslatedLine_,
               plural(untranslated, "text") + " identical to the reference (untranslated)" +
                   (untranslated > 1 ? ", the first on this line" : ""));
  }

  // What the host will show of a text saved as UTF-8, and what was probably meant.
  void checkEncoding(std::string_view text) {
    if (options_.encodingCheck && looksLikeUtf8(text)) {
      reportOnDataLine(Severity::warning, "text looks like UTF-8 (\"" + cp437ToUtf8(text) +
                                              "\", probably \"" + std::string(text) +
                                              "\"); language files are code page 437");
    }
  }

  // A line that does not have the form of a data line still loads, as an empty text; the
  // warning says what the editor will make of it.
  void checkSyntax(const ParsedDataLine& parsed) {
    const std::string readAs =
        ", read as an empty text with maximum length " + std::to_string(parsed.maxLength);
    if (!parsed.hasQuote) {
      reportOnDataLine(Severity::warning, "no double quote" + readAs);
    } else if (!parsed.hasQuoteComma) {
      reportOnDataLine(Severity::warning, "no double quote followed by a comma" + readAs);
    } else if (!parsed.lengthParsed) {
      reportOnDataLine(
          Severity::warning,
          parsed.lengthSource.empty()
              ? std::string("no maximum length after the text, read as 0")
              : "maximum length " + quoted(parsed.lengthSource) + " is not a number, read as 0");
    }
  }

  void noteLineFeeds(const LineFacts& facts) {
    if (facts.lineFeeds == 0) {
      return;
    }
    if (lineFeeds_ == 0) {
      firstLineFeedLine_ = physicalLine_;
      holdFromHere();
    }
    lineFeeds_ += facts.lineFeeds;
  }

  // Once per file, on the first line that has one: in a file with carriage returns a lone line
  // feed does not end a line.
  void reportLineFeeds() {
    if (lineFeeds_ == 0) {
      return;
    }
    reportLate(Severity::warning, firstLineFeedLine_,
               plural(lineFeeds_, "line feed") +
                   " inside lines, the first on this line: in a file with carriage returns only a "
                   "carriage return ends a line, so its line ends are probably mixed");
  }

  // The Ctrl-Z stands on the last line read when that line ended at it, otherwise at the start
  // of the next one.
  void reportTextAfterCtrlZ() {
    if (!reader_.bytesAfterCtrlZ()) {
      return;
    }
    const std::uint64_t line = lastLineEndedAtCtrlZ_ ? physicalLine_ : physicalLine_ + 1;
    reportLate(Severity::warning, line, "text after the Ctrl-Z that ends the file is ignored");
  }

  LineReader& reader_;
  const CheckOptions& options_;
  CheckListener& listener_;
  CheckSummary summary_;
  std::uint64_t physicalLine_ = 0;
  bool lastLineEndedAtCtrlZ_ = false;
  SameMarkFollower marks_;
  std::uint64_t lineFeeds_ = 0;
  std::uint64_t firstLineFeedLine_ = 0;
  std::optional<ReferenceCheck> reference_;
  std::uint64_t firstUntranslatedLine_ = 0;
  // Once a finding of the end names an earlier line, the later findings wait here for it.
  bool holding_ = false;
  HeldDiagnostics held_;
  std::vector<Diagnostic> late_;
};

}  // namespace

CheckSummary checkLanguageFile(LineReader& reader, const CheckOptions& options,
                               CheckListener& listener) {
  return FileChecker(reader, options, listener).run();
}

std::string formatSummary(std::string_view fileName, const CheckSummary& summary) {
  std::string out(fileName);
  out += ": ";
  out += plural(summary.dataLines, "data line");
  out += ", ";
  out += plural(summary.errors, "error");
  out += ", ";
  out += plural(summary.warnings, "warning");
  if (summary.translatable) {
    out += ", " + std::to_string(*summary.translatable - summary.untranslated) + " of " +
           std::to_string(*summary.translatable) + " translated";
  }
  return out;
}

}  // namespace vocabrix
