// import: the translations of a PO or XLIFF file into the language file, every unit checked by
// the rules of the editor, the file written as the editor saves it. The three inputs are read
// side by side as streams: the units in the order export wrote them, the language file and its
// reference data line by data line; the new language file is written as the units come.

#include <memory>

#include "langfile/diagnostic.hpp"
#include "convert/convert_commands.hpp"
#include "convert/diagnostics.hpp"
#include "convert/exchange_text.hpp"
#include "convert/language_lines.hpp"
#include "convert/output_file.hpp"
#include "convert/po_reader.hpp"
#include "convert/po_writer.hpp"
#include "convert/xliff_reader.hpp"
#include "langfile/text_rules.hpp"
#include "output/save.hpp"

namespace vocabrix {

namespace {

constexpr std::size_t sniffSize = 512;

// XLIFF starts with "<" after blanks and a byte order mark; anything else is read as PO.
bool looksLikeXml(File& file) {
  char head[sniffSize];
  const std::size_t got = file.read(head, sizeof head);
  file.seek(0);
  std::string_view text(head, got);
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
        out_(files, options.output.value_or(options.files[1]), {&inName_, &options.reference}) {}

  int run() {
    return out_.run([this] { return import(); });
  }

 private:
  int import() {
    ExchangeUnit unit;
    while (units_->next(unit)) {
      takeUnit(unit);
    }
    finish();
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

  // The record number of a unit that may be imported next, or nothing after reporting why not.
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
    if (*position <= lastPosition_) {
      error(unit.keyLine, *position == lastPosition_
                              ? unitName(*position) + " appears twice, first at line " +
                                    std::to_string(lastPositionLine_)
                              : unitName(*position) + " comes after unit " +
                                    std::to_string(lastPosition_) + " of line " +
                                    std::to_string(lastPositionLine_) +
                                    ": units must keep the order in which export wrote them");
      return std::nullopt;
    }
    lastPosition_ = *position;
    lastPositionLine_ = unit.keyLine;
    return position;
  }

  void takeUnit(const ExchangeUnit& unit) {
    if (unit.rejected) {
      return;
    }
    const std::optional<std::uint64_t> position = positionOf(unit);
    if (!position) {
      return;
    }
    if (!moveTo(*position)) {
      const LanguageLines& ended = held_ ? source_ : file_;
      error(unit.keyLine, unitName(*position) + " does not exist: " + ended.name() + " has " +
                              plural(ended.dataLines(), "data line"));
      return;
    }
    const std::string name = unitName(*position);
    if (unit.plural) {
      error(unit.pluralLine, name +
                                 ": a plural entry cannot be imported: a data line holds one "
                                 "text");
      return;
    }
    if (!sourceMatches(unit, name)) {
      return;
    }
    if (unit.target.empty()) {
      return;
    }
    if (unit.fuzzy && !options_.fuzzy) {
      diagnostics_.warning(inName_, unit.fuzzyLine,
                           name + ": fuzzy translation skipped (--fuzzy imports it)");
      heldSkipped_ = true;
      return;
    }
    if (convert(unit.target, unit.targetLine, name, translation_) &&
        obeysRules(unit.targetLine, name)) {
      heldTranslated_ = true;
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

  // Writes the records before `position` as they are and reads the record at `position` from
  // both language files. False when one of them ends first; held_ then tells whether the
  // language file has the record.
  bool moveTo(std::uint64_t position) {
    while (!held_ || file_.dataLines() < position) {
      if (held_) {
        writeHeld();
      }
      if (!readNextRecord()) {
        return false;
      }
    }
    return !sourceEnded_;
  }

  // Copies the lines before the language file's next data line and reads that line and the
  // reference's. False at the end of the language file.
  bool readNextRecord() {
    while (file_.next()) {
      if (!file_.isData()) {
        writeFileLine(out_.writer(), file_.line());
        continue;
      }
      held_ = true;
      heldLoads_ = checkLoads();
      heldTranslated_ = false;
      heldSkipped_ = false;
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

  // The held record as the editor saves it: its number, its text and exactly the trailing
  // spaces that text has.
  void writeHeld() {
    held_ = false;
    const ParsedDataLine fields = file_.fields();
    std::string_view text = fields.text;
    if (heldTranslated_ && translation_ != text) {
      text = translation_;
      ++updated_;
    } else {
      ++(heldSkipped_ ? skipped_ : kept_);
    }
    if (heldLoads_) {
      writeFileLine(out_.writer(),
                    formatDataLine(static_cast<std::int64_t>(file_.dataLines()), text,
                                   static_cast<int>(countTrailingSpaces(text)), fields.maxLength));
    }
  }

  // The records after the last unit, the lines after the last data line, and the check that
  // both language files hold the same number of data lines.
  void finish() {
    while (held_ || readNextRecord()) {
      writeHeld();
    }
    checkSameDataLines(file_, source_, diagnostics_);
  }

  const ConvertOptions& options_;
  Diagnostics& diagnostics_;
  std::string inName_;
  std::unique_ptr<UnitReader> units_;
  LanguageLines file_;
  LanguageLines source_;
  OutputFile out_;

  std::uint64_t lastPosition_ = 0;
  std::uint64_t lastPositionLine_ = 0;
  // The record last read from the language file, not yet written.
  bool held_ = false;
  bool heldLoads_ = false;       // the editor would load it
  bool heldTranslated_ = false;  // translation_ holds its new text
  bool heldSkipped_ = false;     // its fuzzy translation was skipped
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
