/*
 * Sorts command-line words into options, each tied to its table row, and operands, and prints the
 * shared answer to a help, version or usage-error request. One reader walks the words by an index
 * that its option handlers share: a handler that takes its argument from the next word moves the
 * index on, so the walk does not meet that word again. Reading ends after the last word, at the
 * first error or after an option that ends it; whatever was taken before that stays in the result,
 * in order.
 */
#include "base/option_parser.hpp"

#include <optional>

#include "base/version.hpp"

namespace vocabrix {

namespace {

// Reads the words one by one; the first usage error ends the reading.
class OptionReader {
 public:
  OptionReader(std::span<const OptionSpec> table, const std::vector<std::string>& words)
      : table_(table), words_(words) {}

  // Good for one call per reader, since the result is moved out at the end.
  OptionWords read() {
    bool optionsEnded = false;
    for (at_ = 0; at_ < words_.size() && result_.error.empty() && !stopped_; ++at_) {
      const std::string& word = words_[at_];
      // An empty word and a lone "-" are both shorter than two characters, so they count as
      // operands; after "--", so does "-x".
      if (optionsEnded || word.size() < 2 || word.front() != '-') {
        result_.operands.push_back(word);
      } else if (word == "--") {
        optionsEnded = true;
      } else if (word.starts_with("--")) {
        readLongOption(word);
      } else {
        readShortOptions(word);
      }
    }
    return std::move(result_);
  }

 private:
  // "--name", "--name=ARGUMENT" or "--name ARGUMENT", the name possibly shortened.
  void readLongOption(const std::string& word) {
    const std::string_view body = std::string_view(word).substr(2);
    const std::size_t equals = body.find('=');
    // Without an equals sign the count is npos, which takes the whole body. Only the first sign
    // splits: "--ref=a=b" gives the name "ref" and the argument "a=b".
    const std::string_view name = body.substr(0, equals);
    const std::optional<std::size_t> found = findLong(word, name);
    if (!found) {
      return;
    }
    const OptionSpec& option = table_[*found];
    const std::string shown = "'--" + std::string(option.longName) + "'";
    if (!option.takesArgument()) {
      if (equals != std::string_view::npos) {
        return fail("option " + shown + " doesn't allow an argument");
      }
      return take(*found, {});
    }
    if (equals != std::string_view::npos) {
      return takeArgument(*found, shown, std::string(body.substr(equals + 1)));
    }
    if (at_ + 1 == words_.size()) {
      return fail("option " + shown + " requires an argument");
    }
    // The next word is taken whatever it looks like, even "--" or "-x".
    takeArgument(*found, shown, words_[++at_]);
  }

  // The row of a long name: the one it spells out, else the only one it begins. Sets the error
  // when there is no such row or more than one.
  std::optional<std::size_t> findLong(const std::string& word, std::string_view name) {
    std::vector<std::size_t> beginning;
    for (std::size_t row = 0; row < table_.size(); ++row) {
      // A full match wins at once, even over longer names already gathered: with the rows
      // "reference" and "ref", "--ref" is the second.
      if (table_[row].longName == name) {
        return row;
      }
      // Every name starts with an empty one, so "--=x" is kept from matching here and ends as
      // unrecognized, not ambiguous.
      if (!name.empty() && table_[row].longName.starts_with(name)) {
        beginning.push_back(row);
      }
    }
    if (beginning.size() == 1) {
      return beginning.front();
    }
    if (beginning.empty()) {
      fail("unrecognized option '" + word + "'");
    } else {
      std::string possibilities;
      for (const std::size_t row : beginning) {
        possibilities += " '--" + std::string(table_[row].longName) + "'";
      }
      fail("option '--" + std::string(name) + "' is ambiguous; possibilities:" + possibilities);
    }
    return std::nullopt;
  }

  // "-c", "-abc" (options without argument grouped), "-rFILE" or "-r FILE".
  void readShortOptions(const std::string& word) {
    // In "-abc", where only b takes an argument, a is taken alone and "c" becomes b's argument.
    // Failures return straight away, so the loop has only stopped_ to test.
    for (std::size_t i = 1; i < word.size() && !stopped_; ++i) {
      const std::optional<std::size_t> found = findShort(word[i]);
      if (!found) {
        return fail(std::string("invalid option -- '") + word[i] + "'");
      }
      if (!table_[*found].takesArgument()) {
        take(*found, {});
        continue;
      }
      const std::string shown = std::string("'-") + word[i] + "'";
      if (i + 1 < word.size()) {
        return takeArgument(*found, shown, word.substr(i + 1));
      }
      if (at_ + 1 == words_.size()) {
        return fail(std::string("option requires an argument -- '") + word[i] + "'");
      }
      return takeArgument(*found, shown, words_[++at_]);
    }
  }

  std::optional<std::size_t> findShort(char name) const {
    for (std::size_t row = 0; row < table_.size(); ++row) {
      // 0 marks a row without a short form, so a NUL character in a word must not match it.
      if (table_[row].shortName != 0 && table_[row].shortName == name) {
        return row;
      }
    }
    return std::nullopt;
  }

  // An empty argument names nothing: no option of the programs means anything by it.
  void takeArgument(std::size_t row, const std::string& shown, std::string argument) {
    if (argument.empty()) {
      return fail("option " + shown + " requires " + std::string(table_[row].argumentName));
    }
    take(row, std::move(argument));
  }

  void take(std::size_t row, std::string argument) {
    result_.options.push_back(OptionWord{row, std::move(argument)});
    stopped_ = table_[row].endsReading;
  }

  // The message must not be empty: read() knows of an error only by its text.
  void fail(std::string error) { result_.error = std::move(error); }

  std::span<const OptionSpec> table_;
  const std::vector<std::string>& words_;
  std::size_t at_ = 0;
  bool stopped_ = false;
  OptionWords result_;
};

}  // namespace

OptionWords readOptionWords(std::span<const OptionSpec> table,
                            const std::vector<std::string>& words) {
  return OptionReader(table, words).read();
}

// Must not be called for run: whatever is neither a usage error nor help gets the version text.
int answerRequest(const ProgramDescription& program, ProgramRequest request,
                  const std::string& error, std::ostream& out, std::ostream& diagnostics) {
  if (request == ProgramRequest::usageError) {
    diagnostics << program.name << ": " << error << '\n'
                << "Try '" << program.name << " --help' for more information.\n";
    diagnostics.flush();
    return program.usageExitCode;
  }
  out << (request == ProgramRequest::help ? program.helpText() : versionText(program.name));
  // The text may still sit in the stream's buffer, so a failed write, as on a full disk, may show
  // in the stream's state only after this flush.
  out.flush();
  if (!out) {
    diagnostics << program.name << ": cannot write to standard output\n";
    diagnostics.flush();
    return program.outputFailureExitCode;
  }
  return 0;
}

}  // namespace vocabrix
