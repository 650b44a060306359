// import: the translations of a PO or XLIFF file into the language file, every unit checked by
// the rules of the editor, the file written as the editor saves it. Two passes, each a stream:
// the units, in whatever order the file has them, go into a store by record number; then the
// language file and its reference are read side by side, data line by data line, each record
// checked with its unit and written.

#include <memory>

#include "base/path_names.hpp"
#include "langfile/diagnostic.hpp"
#include "convert/convert_commands.hpp"
#include "convert/diagnostics.hpp"
#include "convert/exchange_text.hpp"
#include "convert/language_lines.hpp"
#include "convert/output_file.hpp"
#include "convert/po_reader.hpp"
#include "convert/po_writer.hpp"
#include "convert/unit_store.hpp"
#include "convert/xliff_reader.hpp"
#include "langfile/text_rules.hpp"
#include "output/save.hpp"

namespace vocabrix {

namespace {

constexpr std::size_t sniffSize = 512;

// XLIFF starts with "<" after blanks and a byte order mark, or in UTF-16 (with a byte order mark
// or a "<" of two bytes); anything else is read as PO.
bool looksLikeXml(File& file) {
  char head[sniffSize];
  const std::size_t got = file.read(head, sizeof head);
  file.seek(0);
  std::string_view text(head, got);
  for (const std::string_view utf16 : {std::string_view("\xFF\xFE"), std::string_view("\xFE\xFF"),
                                       std::string_view("<\0", 2), std::string_view("\0<", 2)}) {
    if (text.starts_with(utf16)) {
      return true;
    }
  }
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  }
  const auto first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '<';
}

std::unique_ptr<UnitReader> openUnits(FileServices& files, const std::string& name,
                                      Diagnostics& diagnostics) {
  File file = files.openForReading(name);
  if (looksLikeXml(file)) {
    return std::make_unique<XliffReader>(std::move(file), diagnostics);
  }
  return std::make_unique<PoReader>(std::move(file), diagnostics);
}

// A record number as written by export: decimal digits only.
std::optional<std::uint64_t> recordNumber(std::string_view key) {
  constexpr std::size_t maxDigits = 18;
  if (key.empty() || key.size() > maxDigits) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const char ch : key) {
    if (ch < '0' || ch > '9') {
      return std::nullopt;
    }
    value = value * 10 + static_cast<std::uint64_t>(ch - '0');
  }
  return value;
}

std::string quotedText(std::string_view cp437) {
  std::string out = "\"";
  appendPoString(out, cp437);
  out += '"';
  return out;
}

class Importer {
 public:
  Importer(FileServices& files, const ConvertOptions& options, Diagnostics& diagnostics)
      : options_(options),
        diagnostics_(diagnostics),
        inName_(options.files[0]),
        units_(openUnits(files, inName_, diagnostics)),
        file_(files, options.files[1]),
        source_(files, options.reference),
        records_(countDataLines(files, options.files[1])),
        out_(files, options.output.value_or(options.files[1]), {&inName_, &options.reference}),
        lines_(out_.writer()),
        store_(files, std::string(directoryPart(out_.name())), records_) {}

  int run() {
    return out_.run([this] { return import(); });
  }

 private:
  int import() {
    storeUnits();
    if (unitsRead_ == 0 && diagnostics_.errors() == 0) {
      diagnostics_.fileError(inName_, "no translation units in " + inName_);
    }
    writeLanguageFile();
    if (diagnostics_.errors() > 0) {
      diagnostics_.note(inName_ + ": " + plural(diagnostics_.errors(), "error") + ", " +
                        plural(diagnostics_.warnings(), "warning") + "; " + out_.name() +
                        " not written");
      return convertExitProblems;
    }
    out_.commit();
    diagnostics_.note(inName_ + ": " + std::to_string(updated_) + " updated, " +
                      std::to_string(kept_) + " kept, " + std::to_string(skipped_) + " skipped; " +
                      out_.name() + " written");
    return convertExitFine;
  }

  std::string unitName(std::uint64_t position) const { return "unit " + std::to_string(position); }

  void error(std::uint64_t line, const std::string& message) {
    diagnostics_.error(inName_, line, message);
  }

  // The first pass: every unit, in the file's order, into the store by its record number.
  void storeUnits() {
    ExchangeUnit unit;
    while (units_->next(unit)) {
      ++unitsRead_;
      if (unit.rejected) {
        continue;
      }
      if (const std::optional<std::uint64_t> position = positionOf(unit)) {
        store_.store(*position, unit);
      }
    }
    store_.finishStoring();
  }

  // The record number of a unit that may be stored, or nothing after reporting why not.
  std::optional<std::uint64_t> positionOf(const ExchangeUnit& unit) {
    const std::string keyName(units_->keyName());
    if (!unit.key) {
      error(unit.line, "a unit without " + keyName + ": its record number is missing");
      return std::nullopt;
    }
    const std::optional<std::uint64_t> position = recordNumber(*unit.key);
    if (!position) {
      error(unit.keyLine,
            "unit \"" + displayName(*unit.key) + "\": its " + keyName + " is not a record number");
      return std::nullopt;
    }
    if (*position == 0) {
      error(unit.keyLine, "unit 0 does not exist: records are numbered from 1");
      return std::nullopt;
    }
    if (*position > records_) {
      error(unit.keyLine, unitName(*position) + " does not exist: " + file_.name() + " has " +
                              plural(records_, "data line"));
      return std::nullopt;
    }
    if (const std::optional<std::uint64_t> first = store_.storedLine(*position)) {
      error(unit.keyLine,
            unitName(*position) + " appears twice, first at line " + std::to_string(*first));
      return std::nullopt;
    }
    return position;
  }

  // The second pass: the language file and its reference side by side, each record with its
  // unit, if it has one, written as the editor saves it.
  void writeLanguageFile() {
    while (readNextRecord()) {
      const std::uint64_t position = file_.dataLines();
      if (store_.take(position, unit_)) {
        takeUnit(unit_, position);
      }
      writeHeld();
    }
    lines_.end();
    checkSameDataLines(file_, source_, diagnostics_);
  }

  void takeUnit(const ExchangeUnit& unit, std::uint64_t position) {
    const std::string name = unitName(position);
    if (sourceEnded_) {
      error(unit.keyLine, name + " does not exist: " + source_.name() + " has " +
                              plural(source_.dataLines(), "data line"));
      return;
    }
    if (unit.plural) {
      error(unit.pluralLine, name +
                                 ": a plural entry cannot be imported: a data line holds one "
                                 "text");
      return;
    }
    if (!sourceMatches(unit, name)) {
      return;
    }
    if (unit.fuzzy && !options_.fuzzy) {
      if (!unit.target.empty()) {
        diagnostics_.warning(inName_, unit.fuzzyLine,
                             name + ": fuzzy translation skipped (--fuzzy imports it)");
        heldSkipped_ = true;
      }
      return;
    }
    heldSameFlag_ = unit.same;
    if (unit.target.empty()) {
      return;
    }
    if (convert(unit.target, unit.targetLine, name, translation_) &&
        obeysControlRule(unit, name) && obeysRules(unit.targetLine, name)) {
      heldTranslated_ = true;
    } else {
      heldSameFlag_ = false;
    }
  }

  bool sourceMatches(const ExchangeUnit& unit, const std::string& name) {
    const ParsedDataLine source = source_.fields();
    const Cp437Result result = cp437FromExchange(unit.source, converted_);
    if (result.status == Cp437Result::Status::converted && converted_ == source.text) {
      return true;
    }
    error(unit.sourceLine, name + ": the source text is not " + quotedText(source.text) +
                               ", the text of " + source_.name() + ":" +
                               std::to_string(source_.physicalLine()));
    return false;
  }

  bool convert(std::string_view utf8, std::uint64_t line, const std::string& name,
               std::string& out) {
    const Cp437Result result = cp437FromExchange(utf8, out);
    switch (result.status) {
      case Cp437Result::Status::converted:
        return true;
      case Cp437Result::Status::invalidUtf8:
        error(line, name + ": the translation is not valid UTF-8");
        return false;
      case Cp437Result::Status::notInCodePage:
        error(line, name + ": " + describeCharacter(result.character) + " is not in code page 437");
        return false;
    }
    return false;
  }

  // The editor's rule of typed characters: no control code, unless the source text holds the
  // same one.
  bool obeysControlRule(const ExchangeUnit& unit, const std::string& name) {
    const std::size_t at = newControlCodeAt(translation_, source_.fields().text);
    if (at == std::string_view::npos) {
      return true;
    }
    error(unit.targetLine, name + ": the translation holds " +
                               describeControlCode(unit.target, at, translation_[at]) +
                               " that its source text does not hold");
    return false;
  }

  // The rules of typing and committing the line in the editor, against the text and maximum of
  // the language file.
  bool obeysRules(std::uint64_t line, const std::string& name) {
    const ParsedDataLine fields = file_.fields();
    const std::size_t trailing = countTrailingSpaces(fields.text);
    const std::string& text = translation_;
    switch (checkTypedText(text, fields.maxLength, trailing)) {
      case TextVerdict::accepted:
        return true;
      case TextVerdict::breaksLine:
        error(line, name + ": the translation holds " + unstorableProblem(text, file_.name()));
        return false;
      case TextVerdict::longerThanMaximum:
        error(line, name + ": translation of " + plural(text.size(), "character") +
                        " is longer than its maximum length " + std::to_string(fields.maxLength));
        return false;
      case TextVerdict::fewerTrailingSpaces:
        error(line, name + ": translation ends in " + plural(countTrailingSpaces(text), "space") +
                        ", fewer than the " + plural(trailing, "trailing space") +
                        " of its text in " + file_.name());
        return false;
    }
    return false;
  }

  // What in the text cannot stand in a data line, and what it would do there.
  static std::string unstorableProblem(std::string_view text, const std::string& fileName) {
    switch (text[unstorableAt(text)]) {
      case '\r':
        return "a carriage return, which would end its line in " + fileName;
      case '"':
        return "a double quote followed by a comma, which would end its text in " + fileName;
      default:
        return "a Ctrl-Z, which would end the file " + fileName;
    }
  }

  // Copies the lines before the language file's next data line and reads that line and the
  // reference's. False at the end of the language file.
  bool readNextRecord() {
    while (file_.next()) {
      if (!file_.isData()) {
        lines_.otherLine(file_.line());
        continue;
      }
      heldLoads_ = checkLoads();
      heldTranslated_ = false;
      heldSkipped_ = false;
      heldMarked_ = file_.markedSame();
      heldSameFlag_ = false;
      sourceEnded_ = sourceEnded_ || !source_.nextDataLine();
      return true;
    }
    return false;
  }

  bool checkLoads() {
    if (const auto problem = loadProblem(file_.fields(), file_.dataLines())) {
      diagnostics_.error(file_.name(), file_.physicalLine(), *problem);
      return false;
    }
    return true;
  }

  // The record just read as the editor saves it: its number, its text and exactly the trailing
  // spaces that text has, after its ";@same" line when it is marked.
  void writeHeld() {
    const ParsedDataLine fields = file_.fields();
    std::string_view text = fields.text;
    const bool textChanged = heldTranslated_ && translation_ != text;
    if (textChanged) {
      text = translation_;
    }
    // The flag marks a text that is the source's; a mark the file has stays.
    heldMarked_ = heldMarked_ || (heldSameFlag_ && text == source_.fields().text);
    if (textChanged || heldMarked_ != file_.markedSame()) {
      ++updated_;
    } else {
      ++(heldSkipped_ ? skipped_ : kept_);
    }
    if (heldLoads_) {
      lines_.dataLine(formatDataLine(static_cast<std::int64_t>(file_.dataLines()), text,
                                     static_cast<int>(countTrailingSpaces(text)), fields.maxLength),
                      heldMarked_);
    } else {
      lines_.dropMark();
    }
  }

  const ConvertOptions& options_;
  Diagnostics& diagnostics_;
  std::string inName_;
  std::unique_ptr<UnitReader> units_;
  LanguageLines file_;
  LanguageLines source_;
  std::uint64_t records_;  // the data lines of the language file
  OutputFile out_;
  RewrittenLines lines_;
  UnitStore store_;

  std::uint64_t unitsRead_ = 0;
  ExchangeUnit unit_;
  // The record last read from the language file.
  bool heldLoads_ = false;       // the editor would load it
  bool heldTranslated_ = false;  // translation_ holds its new text
  bool heldSkipped_ = false;     // its fuzzy translation was skipped
  bool heldMarked_ = false;      // it is to be written marked as right as the source
  bool heldSameFlag_ = false;    // its unit says its text is right as the source
  bool sourceEnded_ = false;     // the reference file has no more records
  std::string translation_;
  std::string converted_;

  std::uint64_t updated_ = 0;
  std::uint64_t kept_ = 0;
  std::uint64_t skipped_ = 0;
};

}  // namespace

int importTranslations(FileServices& files, const ConvertOptions& options,
                       std::ostream& diagnostics) {
  Diagnostics findings(diagnostics);
  return Importer(files, options, findings).run();
}

}  // namespace vocabrix
