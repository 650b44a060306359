// The line-level targets: the line reader and the data-line syntax on arbitrary bytes.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "fuzz_targets.hpp"
#include "langfile/line_reader.hpp"
#include "langfile/line_syntax.hpp"
#include "platform/file_services.hpp"

namespace vocabrix::fuzz {

namespace {

constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';

// The input as a file in memory, positioned at its start.
File memoryFile(FileServices& files, std::string_view bytes) {
  const int fd = ::memfd_create("fuzz-input", MFD_CLOEXEC);
  if (fd < 0) {
    broken("memfd_create failed");
  }
  File file = files.adopt(fd, "fuzz-input");
  file.write(bytes.data(), bytes.size());
  file.seek(0);
  return file;
}

struct ModelLine {
  std::string_view kept;
  std::size_t fullLength = 0;
  std::size_t lineFeeds = 0;
};

// A file without any carriage return but with line feeds has Unix line ends.
bool hasUnixLineEnds(std::string_view bytes) {
  return bytes.find(carriageReturn) == std::string_view::npos &&
         bytes.find(lineFeed) != std::string_view::npos;
}

// The lines as the file format defines them, worked out on the whole input at once: the file
// ends at the first Ctrl-Z, a line at a carriage return (a line feed right after it belongs to
// the line end) or, in a file with Unix line ends, at a line feed; only the first 255
// characters of a line are kept.
std::vector<ModelLine> modelLines(std::string_view bytes) {
  const std::string_view data = bytes.substr(0, bytes.find(ctrlZ));
  const bool unixLineEnds = hasUnixLineEnds(bytes);
  const char lineEnd = unixLineEnds ? lineFeed : carriageReturn;
  std::vector<ModelLine> lines;
  std::size_t position = 0;
  while (position < data.size()) {
    const std::size_t ending = data.find(lineEnd, position);
    const std::size_t end = ending == std::string_view::npos ? data.size() : ending;
    const std::string_view whole = data.substr(position, end - position);
    lines.push_back({whole.substr(0, maxLineLength), whole.size(),
                     static_cast<std::size_t>(std::count(whole.begin(), whole.end(), lineFeed))});
    position = end == data.size() ? end : end + 1;
    if (!unixLineEnds && end != data.size() && position < data.size() &&
        data[position] == lineFeed) {
      ++position;
    }
  }
  return lines;
}

std::string describeLine(std::size_t index) {
  return "line " + std::to_string(index + 1);
}

void checkParsed(std::string_view line, const ParsedDataLine& parsed) {
  const std::size_t quote = line.find('"');
  if (parsed.hasQuote != (quote != std::string_view::npos)) {
    broken("the double quote of the line was missed or made up");
  }
  if (!parsed.hasQuoteComma && !parsed.text.empty()) {
    broken("a text was read although no quote-comma pair ends it");
  }
  if (parsed.hasQuoteComma) {
    const std::string_view after = line.substr(quote + 1);
    if (after.substr(0, parsed.text.size()) != parsed.text ||
        after.substr(parsed.text.size(), 2) != "\",") {
      broken("the text is not what stands between the first quote and the next quote-comma");
    }
    if (parsed.text.find("\",") != std::string::npos) {
      broken("the text holds a quote-comma pair, which always ends a text");
    }
  }
  if (!parsed.lengthParsed && parsed.maxLength != 0) {
    broken("a maximum length that did not parse is not 0");
  }
}

}  // namespace

void broken(const std::string& what) {
  throw InvariantBroken(what);
}

void fuzzLineReader(FuzzInput input) {
  const std::string_view bytes = asText(input);
  FileServices files;
  LineReader reader(memoryFile(files, bytes));
  const std::vector<ModelLine> expected = modelLines(bytes);
  if (reader.lineFeedEnds() != hasUnixLineEnds(bytes)) {
    broken("the file's line ends were judged wrongly");
  }
  std::string line;
  std::size_t index = 0;
  while (!reader.atEnd()) {
    if (index == expected.size()) {
      broken("the reader gives more lines than the file has (" + describeLine(index) + ")");
    }
    reader.readLine(line);
    const ModelLine& model = expected[index];
    if (line != model.kept) {
      broken(describeLine(index) + " reads as other characters than the file holds");
    }
    if (reader.lastLineFacts().fullLength != model.fullLength ||
        reader.lastLineFacts().lineFeeds != model.lineFeeds) {
      broken(describeLine(index) + ": wrong full length or line-feed count");
    }
    ++index;
  }
  if (index != expected.size()) {
    broken("the reader stopped after " + std::to_string(index) + " of " +
           std::to_string(expected.size()) + " lines");
  }
  const std::size_t ctrlZAt = bytes.find(ctrlZ);
  const bool bytesAfter = ctrlZAt != std::string_view::npos && ctrlZAt + 1 < bytes.size();
  if (reader.bytesAfterCtrlZ() != bytesAfter) {
    broken("bytes after a Ctrl-Z reported wrongly");
  }
}

void fuzzParseDataLine(FuzzInput input) {
  const std::string_view raw = asText(input);
  checkParsed(raw, parseDataLine(raw));

  // The line as the reader hands it over: no line end, no Ctrl-Z, at most 255 characters.
  const std::string_view line =
      raw.substr(0, raw.find_first_of(std::string_view("\r\x1A", 2))).substr(0, maxLineLength);
  const ParsedDataLine parsed = parseDataLine(line);
  checkParsed(line, parsed);
  if (parsed.maxLength < -128 || parsed.maxLength > 127) {
    return;  // no record can hold it: loading refuses the line
  }
  const auto recordNumber = static_cast<std::int64_t>(raw.size()) + 1;
  const std::string written =
      formatDataLine(recordNumber, parsed.text, static_cast<int>(countTrailingSpaces(parsed.text)),
                     parsed.maxLength);
  if (!isDataLine(written) || isCommentLine(written)) {
    broken("a written data line does not read as a data line");
  }
  if (!written.starts_with(std::to_string(recordNumber))) {
    broken("a written data line does not start with its record number");
  }
  const ParsedDataLine reread = parseDataLine(written);
  if (reread.text != parsed.text || reread.maxLength != parsed.maxLength || !reread.lengthParsed) {
    broken("a written data line reads back as another text or maximum: " + written);
  }
}

}  // namespace vocabrix::fuzz
