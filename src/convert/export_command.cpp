// export: the translation and its source, data line by data line, into a PO or XLIFF file.

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "base/version.hpp"
#include "langfile/diagnostic.hpp"
#include "convert/convert_commands.hpp"
#include "convert/diagnostics.hpp"
#include "convert/language_lines.hpp"
#include "convert/output_file.hpp"
#include "convert/po_writer.hpp"
#include "convert/xliff_writer.hpp"

namespace vocabrix {

namespace {

// The modification time of the file, as gettext writes dates: the translation was last revised
// when its language file last changed.
std::string revisionDate(const std::string& name) {
  struct stat status {};
  // When the file's status cannot be read, the current time stands in, so the header still gets a
  // date.
  const std::time_t when =
      ::stat(hostPath(name).c_str(), &status) == 0 ? status.st_mtime : std::time(nullptr);
  // Broken down as UTC, which is what makes the fixed "+0000" in the format below true.
  std::tm parts{};
  ::gmtime_r(&when, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &parts);
  return text;
}

std::string byteName(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// Walks the exported file and its reference in step, one data line of each per round, and hands
// each pair to the writer of the chosen format. An error stops further entries but not the walk,
// so later lines are still checked and reported.
class Exporter {
 public:
  Exporter(FileServices& files, const ConvertOptions& options, Diagnostics& diagnostics)
      : options_(options),
        diagnostics_(diagnostics),
        file_(files, options.files.front()),
        source_(files, options.reference),
        out_(files, exportOutputName(options), {&options.files.front(), &options.reference}) {
    // The writer is built on out_, so writer_ is declared after it: members are destroyed in
    // reverse order, and the writer goes first.
    if (exportFormat(options) == ExchangeFormat::po) {
      writer_ = std::make_unique<PoWriter>(out_.writer());
    } else {
      writer_ = std::make_unique<XliffWriter>(out_.writer());
    }
  }

  int run() {
    return out_.run([this] { return write(); });
  }

 private:
  int write() {
    writer_->writeHeader(ExportHeader{file_.name(), source_.name(), options_.language,
                                      options_.sourceLanguage, revisionDate(file_.name()),
                                      std::string(vocabrixVersion)});
    for (;;) {
      // Both files advance before either result is tested. Joining the calls with && would leave
      // the reference a line behind when the exported file ends first, and checkSameDataLines
      // would compare them out of step.
      const bool haveFile = file_.nextDataLine();
      const bool haveSource = readSourceComments();
      if (!haveFile || !haveSource) {
        checkSameDataLines(file_, source_, diagnostics_);
        break;
      }
      exportRecord();
    }
    writer_->writeEnd();
    const std::string& name = out_.name();
    if (diagnostics_.errors() > 0) {
      diagnostics_.note(name + ": " + plural(diagnostics_.errors(), "error") + "; not written");
      return convertExitProblems;
    }
    // Reached only without errors; the branch above returns before the output is committed.
    out_.commit();
    diagnostics_.note(name + ": " + plural(file_.dataLines(), "unit") + ", " +
                      std::to_string(translated_) + " translated");
    return convertExitFine;
  }

  // Reads the reference file up to its next data line, keeping the comment lines before it.
  bool readSourceComments() {
    // Comments belong to the next data line only. Those after the last data line are collected
    // too, but no entry follows to carry them.
    comments_.clear();
    while (source_.next()) {
      if (source_.isData()) {
        return true;
      }
      if (isCommentLine(source_.line())) {
        comments_.emplace_back(source_.line());
      }
    }
    return false;
  }

  bool refuseUnwritable(const LanguageLines& lines, std::string_view text) {
    const std::optional<unsigned char> byte = writer_->unwritableByte(text);
    if (byte) {
      diagnostics_.error(lines.name(), lines.physicalLine(),
                         "data line " + std::to_string(lines.dataLines()) + ": the control byte " +
                             byteName(*byte) +
                             " cannot be written in XLIFF (XML 1.0 allows only tab and line "
                             "feed)");
    }
    return byte.has_value();
  }

  void exportRecord() {
    const ParsedDataLine fields = file_.fields();
    const ParsedDataLine source = source_.fields();
    if (const auto problem = loadProblem(fields, file_.dataLines())) {
      diagnostics_.error(file_.name(), file_.physicalLine(), *problem);
      return;
    }
    // Kept in a variable so that the exported text is checked even when the source text was
    // refused, and both errors are reported.
    const bool unwritable = refuseUnwritable(source_, source.text);
    if (refuseUnwritable(file_, fields.text) || unwritable || diagnostics_.errors() > 0) {
      return;
    }
    // A marked text goes along as it is, empty or equal to its source.
    const bool marked = file_.markedSame();
    std::optional<std::string_view> translation;
    // With source "Open", the text "Ouvrir" is a translation, while "Open" counts only with
    // --keep-equal or a mark. An empty text counts only when marked, and then the optional holds
    // an empty view rather than nothing.
    if (marked || (!fields.text.empty() && (options_.keepEqual || fields.text != source.text))) {
      translation = fields.text;
      ++translated_;
    }
    // The entry only points to comments_, which the next round clears, so the writer has to use
    // them within this call.
    writer_->writeEntry(ExportEntry{file_.dataLines(), fields.maxLength, source.text,
                                    source_.physicalLine(), translation, &comments_, marked});
  }

  const ConvertOptions& options_;
  Diagnostics& diagnostics_;
  LanguageLines file_;
  LanguageLines source_;
  OutputFile out_;
  std::unique_ptr<ExchangeWriter> writer_;
  std::vector<std::string> comments_;
  std::uint64_t translated_ = 0;
};

}  // namespace

int exportLanguageFile(FileServices& files, const ConvertOptions& options,
                       std::ostream& diagnostics) {
  Diagnostics findings(diagnostics);
  return Exporter(files, options, findings).run();
}

}  // namespace vocabrix
