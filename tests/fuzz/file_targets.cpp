// The language-file targets: loading, the save round trip and the compiled pair, each run as the
// program runs them, on a headless console in the current directory.

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "base/program_exit.hpp"
#include "console/console.hpp"
#include "console/keys.hpp"
#include "fuzz_targets.hpp"
#include "langfile/line_syntax.hpp"
#include "langfile/loader.hpp"
#include "output/save_and_compile.hpp"
#include "platform/headless_backend.hpp"

namespace vocabrix::fuzz {

namespace {

// Each target writes the fuzz input to the language file, loads it through a Session and checks
// the records that come out; a rule that fails ends in broken(), which throws. Session::load() has
// to return true before records() or saveAndCompile() is called, since both dereference optionals
// that only load() fills. The records are taken before saveAndCompile(), because the work file has
// to be gone once that returns. Runs share state through fixed file names in the current
// directory, so two of them at once need separate directories.
constexpr const char* languageFileName = "fuzz.lng";
constexpr const char* stringFileName = "fuzz.cpl";
constexpr const char* indexFileName = "fuzz.idx";
// The one exit code load() accepts as a refusal of the input; any other counts as a broken rule.
constexpr int lengthErrorExitCode = 255;

bool fileExists(const char* name) {
  struct stat status {};
  return ::stat(name, &status) == 0;
}

// Binary mode here and in writeWholeFile keeps line ends as they are, so the targets can compare
// files byte for byte.
std::string readWholeFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    broken(std::string("cannot read ") + name);
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeWholeFile(const char* name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    broken(std::string("cannot write ") + name);
  }
}

std::string recordName(std::size_t index) {
  return "record " + std::to_string(index);
}

// The rules every record of a loaded work file keeps.
void checkRecord(const WorkRecord& record, std::size_t index) {
  const auto length = static_cast<int>(record.text.size());
  if (length > record.maxLength) {
    broken(recordName(index) + ": text longer than its maximum length");
  }
  // This has to come before the substr below: a count above the length would wrap the unsigned
  // subtraction, and substr would throw std::out_of_range instead of InvariantBroken.
  if (record.trailingCount < 0 || record.trailingCount > length) {
    broken(recordName(index) + ": trailing count outside 0..length");
  }
  const std::string_view text = record.text;
  const std::string_view trailing = text.substr(text.size() - record.trailingCount);
  if (trailing.find_first_not_of(' ') != std::string_view::npos) {
    broken(recordName(index) + ": a counted trailing character is not a space");
  }
  // The first test keeps the index from falling below 0 when the whole text is trailing spaces or
  // empty. Example: "ab" and two spaces with a count of 1 looks at text[4 - 1 - 1], a space, so
  // the count is too small.
  if (record.trailingCount < length && text[text.size() - record.trailingCount - 1] == ' ') {
    broken(recordName(index) + ": a trailing space is not counted");
  }
}

// One run of the program's file steps: a headless console and the open document.
class Session {
 public:
  Session() : console_(backend_) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Loads the language file as the driver does; false when the length error box refused it.
  bool load() {
    LineReader languageFile(files_.openForReading(languageFileName));
    editedFile_.emplace(EditedFile::capture(files_, languageFileName, languageFile));
    backend_.queuePlain(keycode::enter);  // the error box waits for Enter
    try {
      workFile_.emplace(loadWorkFile(console_, files_, languageFile, *editedFile_));
    } catch (const RuntimeError& error) {
      broken("loading failed with a file error: " + error.message());
    } catch (const ProgramExit& exit) {
      if (exit.exitCode() != lengthErrorExitCode) {
        broken("loading ended with exit code " + std::to_string(exit.exitCode()));
      }
      if (fileExists("lng.ind")) {
        broken("the length error left the work file behind");
      }
      return false;
    }
    if (!workFile_ || workFile_->position() != 0) {
      broken("loading did not leave the work file open at record 0");
    }
    // Exactly the Enter queued above must remain; none left means a key was read during a load
    // that succeeded.
    if (backend_.keysLeft() != 1) {
      broken("loading read a key although it refused nothing");
    }
    // Taken out here so that the answers saveAndCompile() queues later are the first keys read.
    backend_.readKey();  // the Enter meant for an error box
    return true;
  }

  // Every record of the work file, which is left at record 0.
  std::vector<WorkRecord> records() {
    WorkFile& workFile = *workFile_;
    std::vector<WorkRecord> all(static_cast<std::size_t>(workFile.recordCount()));
    workFile.seek(0);
    for (WorkRecord& record : all) {
      workFile.read(record);
    }
    workFile.seek(0);
    return all;
  }

  // Leaves the editor as Esc does, answering the questions with the keys given.
  void saveAndCompile(bool modified, std::string_view answers) {
    backend_.queueText(answers);
    try {
      bool unsavedChanges = modified;
      vocabrix::saveAndCompile(console_, files_, *editedFile_, std::nullopt, *workFile_,
                               unsavedChanges);
    } catch (const ProgramExit& exit) {
      // Unlike in load(), no exit code is acceptable here.
      broken(std::string("saving or compiling ended the run: ") + exit.what());
    }
    if (fileExists("lng.ind")) {
      broken("the work file is still there after the compile question");
    }
  }

 private:
  // Members are constructed in this order, and console_ is built on backend_, so backend_ has to
  // stay above it.
  HeadlessBackend backend_;
  Console console_;
  FileServices files_;
  std::optional<EditedFile> editedFile_;
  std::optional<WorkFile> workFile_;
};

// Does not load anything itself: session.load() must already have returned true.
std::vector<WorkRecord> loadAndCheck(Session& session) {
  std::vector<WorkRecord> records = session.records();
  for (std::size_t index = 0; index < records.size(); ++index) {
    checkRecord(records[index], index);
  }
  return records;
}

// Reads a signed field of one to eight bytes, starting from the last byte, which is the most
// significant: 34 12 in hex gives 0x1234.
std::int64_t littleEndian(std::string_view bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) {
    value = (value << 8) | static_cast<std::uint8_t>(bytes[i]);
  }
  // Sign-extend from the field's width.
  const unsigned width = static_cast<unsigned>(bytes.size()) * 8;
  // Flipping the sign bit and subtracting it again extends the sign: for the bytes FF FF, 65535
  // becomes 32767, and less 32768 that is -1.
  const std::uint64_t signBit = std::uint64_t{1} << (width - 1);
  return static_cast<std::int64_t>((value ^ signBit) - signBit);
}

// Each text is stored as a length byte followed by its characters, without gaps. The texts "ab"
// and "c" give offsets 0 and 3 and a string file of 5 bytes.
void checkCompiledPair(const std::vector<WorkRecord>& records) {
  const std::string strings = readWholeFile(stringFileName);
  const std::string index = readWholeFile(indexFileName);
  // Checked first so that every 6-byte slice taken in the loop is complete.
  if (index.size() != records.size() * 6) {
    broken("the index file does not hold one 6-byte entry per record");
  }
  std::int64_t expectedOffset = 0;
  for (std::size_t k = 0; k < records.size(); ++k) {
    const std::string_view entry = std::string_view(index).substr(k * 6, 6);
    const std::int64_t offset = littleEndian(entry.substr(0, 4));
    const std::int64_t length = littleEndian(entry.substr(4, 2));
    if (offset != expectedOffset) {
      broken("entry " + std::to_string(k) + ": offset does not follow the previous text");
    }
    const std::string_view text = withoutTrailingSpaces(records[k].text);
    if (length != static_cast<std::int64_t>(text.size())) {
      broken("entry " + std::to_string(k) + ": length is not that of the trimmed text");
    }
    // The size test stands first because it guards the index and the substr after it. The offset
    // cannot be negative here, as it has just been found equal to expectedOffset.
    if (static_cast<std::size_t>(offset) + 1 + text.size() > strings.size() ||
        static_cast<std::uint8_t>(strings[static_cast<std::size_t>(offset)]) != length ||
        std::string_view(strings).substr(static_cast<std::size_t>(offset) + 1, text.size()) !=
            text) {
      broken("entry " + std::to_string(k) + ": the string file does not hold its text there");
    }
    expectedOffset = offset + length + 1;
  }
  // Catches bytes after the last text; with no records the string file must be empty.
  if (static_cast<std::int64_t>(strings.size()) != expectedOffset) {
    broken("the string file is not the sum of the texts and their length bytes");
  }
}

}  // namespace

void fuzzLoadWorkFile(FuzzInput input) {
  writeWholeFile(languageFileName, asText(input));
  Session session;
  if (!session.load()) {
    // A refused load must leave the input file as it was written.
    if (readWholeFile(languageFileName) != asText(input)) {
      broken("the length error changed the language file");
    }
    return;
  }
  loadAndCheck(session);
}

void fuzzSaveRoundTrip(FuzzInput input) {
  writeWholeFile(languageFileName, asText(input));
  std::vector<WorkRecord> firstRecords;
  {
    // The inner block destroys the first session before the saved file is read and loaded again.
    Session session;
    if (!session.load()) {
      return;
    }
    firstRecords = loadAndCheck(session);
    // Passing true brings up the save question as well: "y" saves and "n" declines the compile.
    session.saveAndCompile(true, "yn");
  }
  const std::string firstSave = readWholeFile(languageFileName);
  Session again;
  if (!again.load()) {
    broken("a saved file no longer loads");
  }
  if (loadAndCheck(again) != firstRecords) {
    broken("a saved file loads to other records than the file it was saved from");
  }
  // The first save is compared with the second, not with the input, whose bytes may differ from
  // the saved form even when the records are equal.
  again.saveAndCompile(true, "yn");
  if (readWholeFile(languageFileName) != firstSave) {
    broken("saving a saved file without edits changed its bytes");
  }
  if (fileExists("new.lng")) {
    broken("the save left new.lng behind");
  }
}

void fuzzCompile(FuzzInput input) {
  writeWholeFile(languageFileName, asText(input));
  Session session;
  if (!session.load()) {
    return;
  }
  const std::vector<WorkRecord> records = loadAndCheck(session);
  // With nothing modified the only answer needed is the "y" to compile, so the language file must
  // stay untouched.
  session.saveAndCompile(false, "y");
  if (readWholeFile(languageFileName) != asText(input)) {
    broken("compiling without a save changed the language file");
  }
  checkCompiledPair(records);
}

std::span<const FuzzTarget> fuzzTargets() {
  // Static storage keeps the array alive after the return, since the span only points into it.
  static constexpr FuzzTarget targets[] = {
      {"line_reader", fuzzLineReader},
      {"parse_data_line", fuzzParseDataLine},
      {"load_work_file", fuzzLoadWorkFile},
      {"save_round_trip", fuzzSaveRoundTrip},
      {"compile", fuzzCompile},
  };
  return targets;
}

}  // namespace vocabrix::fuzz
