/*
 * Reads a gettext PO file in blocks, cuts it into lines and gathers the lines of an entry into an
 * ExchangeUnit. next() drives it: readLine() supplies a line, takeLine() decides what it means for
 * the entry, takeComment() and takeKeyword() fill in the unit, and readString() decodes the quoted
 * text. A line that turns out to belong to the following entry stays in line_ for the next round.
 * The header entry is checked for its charset and not handed out. The first failure is reported
 * through fail(), after which next() gives nothing more.
 */
#include "convert/po_reader.hpp"

#include <cstring>

#include "convert/po_writer.hpp"

namespace vocabrix {

namespace {

constexpr std::size_t blockSize = 64 * 1024;
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
// A file cut short in the middle of a string: its last line has no line end.
constexpr const char* incomplete = "the file ends inside this line's string: it is incomplete";

bool isBlank(char ch) {
  return ch == ' ' || ch == '\t';
}

std::string_view withoutLeadingBlanks(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && isBlank(text[at])) {
    ++at;
  }
  return text.substr(at);
}

bool isBlankLine(std::string_view line) {
  return withoutLeadingBlanks(line).empty();
}

// The keyword at the start of the line, when it is followed by a blank, a quote or "[".
bool startsWithKeyword(std::string_view line, std::string_view keyword) {
  if (!line.starts_with(keyword)) {
    return false;
  }
  const std::string_view rest = line.substr(keyword.size());
  // An underscore is not accepted here, so msgid does not match a line with msgid_plural. A
  // keyword alone on its line does match, and readString() then refuses it for the missing string.
  return rest.empty() || isBlank(rest.front()) || rest.front() == '"' || rest.front() == '[';
}

int octalValue(char ch) {
  return ch >= '0' && ch <= '7' ? ch - '0' : -1;
}

int hexValue(char ch) {
  if (ch >= '0' && ch <= '9') {
    return ch - '0';
  }
  if (ch >= 'a' && ch <= 'f') {
    return ch - 'a' + 10;
  }
  if (ch >= 'A' && ch <= 'F') {
    return ch - 'A' + 10;
  }
  return -1;
}

// Returns 0 for a character that is no simple escape. None of the escapes here yields a zero byte,
// so 0 is free to mean that; \0 itself is left to the octal branch of readString().
char simpleEscape(char ch) {
  switch (ch) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'r':
      return '\r';
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'v':
      return '\v';
    case '\\':
    case '"':
    case '\'':
    case '?':
      return ch;
    default:
      return 0;
  }
}

// The value of the charset parameter in the header's Content-Type, or "" when there is none.
std::string_view headerCharset(std::string_view header) {
  constexpr std::string_view parameter = "charset=";
  const auto at = header.find(parameter);
  if (at == std::string_view::npos) {
    return {};
  }
  std::string_view value = header.substr(at + parameter.size());
  const auto end = value.find_first_of(" \t;\n");
  return end == std::string_view::npos ? value : value.substr(0, end);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

// UTF-8, its subset ASCII, or the placeholder of a template that was never filled in.
bool isUtf8Charset(std::string_view charset) {
  for (const std::string_view accepted : {"UTF-8", "UTF8", "ASCII", "US-ASCII", "CHARSET"}) {
    if (equalsIgnoringCase(charset, accepted)) {
      return true;
    }
  }
  return charset.empty();
}

}  // namespace

// Where the entry being read stands: which parts it has, and the string a continuation line
// goes on.
struct PoReader::EntryState {
  bool started = false;
  bool hasMsgid = false;
  bool hasMsgstr = false;
  // Points into the unit being filled or at scratch_, so it has to be reset whenever that unit is;
  // null means that no keyword has come yet and a string would be out of place.
  std::string* continued = nullptr;
};

PoReader::PoReader(File file, Diagnostics& diagnostics)
    : file_(std::move(file)), diagnostics_(diagnostics), buffer_(blockSize) {}

// Overwrites the block, so a view into it is dead afterwards. A read of zero bytes is the end of
// the file and is remembered, so that the file is not read again.
bool PoReader::fill() {
  if (physicalEnd_) {
    return false;
  }
  filled_ = file_.read(buffer_.data(), buffer_.size());
  position_ = 0;
  physicalEnd_ = filled_ == 0;
  return !physicalEnd_;
}

// The next line without its line end; a view into the block unless the line runs across the
// block's end.
bool PoReader::readLine() {
  if (position_ == filled_ && !fill()) {
    return false;
  }
  bool spilled = false;
  for (;;) {
    const char* start = buffer_.data() + position_;
    const std::size_t available = filled_ - position_;
    const auto* end = static_cast<const char*>(std::memchr(start, '\n', available));
    const std::size_t run = end == nullptr ? available : static_cast<std::size_t>(end - start);
    // Provisional while the line goes on into another block: the next round sets it again, and it
    // stays true only when fill() then finds the end of the file.
    lineCut_ = end == nullptr;
    if (end != nullptr && !spilled) {
      line_ = std::string_view(start, run);
      position_ += run + 1;
      break;
    }
    if (!spilled) {
      // The part in this block is saved before fill() overwrites it. A line of 10 characters that
      // starts at offset 65530 of a 65536-byte block leaves 6 characters in spill_ and gets the
      // other 4, and its line feed, from the next block.
      spill_.clear();
      spilled = true;
    }
    spill_.append(start, run);
    position_ += run;
    if (end != nullptr) {
      ++position_;
      line_ = spill_;
      break;
    }
    if (!fill()) {
      line_ = spill_;
      break;
    }
  }
  // Done on the whole line, so that a carriage return and a line feed that fall into different
  // blocks are still both taken off.
  if (!line_.empty() && line_.back() == '\r') {
    line_.remove_suffix(1);
  }
  if (lineNumber_++ == 0 && line_.starts_with(byteOrderMark)) {
    line_.remove_prefix(byteOrderMark.size());
  }
  return true;
}

void PoReader::fail(std::uint64_t line, const std::string& message) {
  diagnostics_.error(file_.name(), line, message);
  stopped_ = true;
}

bool PoReader::next(ExchangeUnit& unit) {
  while (!stopped_) {
    unit = ExchangeUnit{};
    EntryState state;
    for (;;) {
      if (!linePending_ && !readLine()) {
        // Nothing of another entry was seen, so this is the regular end, also for an empty file.
        if (!state.started) {
          return false;
        }
        if (!state.hasMsgstr) {
          fail(lineNumber_, state.hasMsgid ? "the file ends before the msgstr of its last entry"
                                           : "the file ends inside an entry, before its msgid");
          return false;
        }
        break;
      }
      linePending_ = false;
      const LineResult result = takeLine(line_, unit, state);
      if (result == LineResult::failed) {
        return false;
      }
      if (result == LineResult::endsEntry) {
        break;
      }
    }
    // An entry with an empty msgid is the header only when it has no msgctxt; with one it is
    // handed out like any other. After the header the outer loop goes on to the next entry.
    const bool isHeader = !unit.key && unit.source.empty();
    if (!isHeader) {
      return true;
    }
    if (!checkHeader(unit)) {
      return false;
    }
  }
  return false;
}

// A line after the entry's msgstr that starts another entry is left pending for it.
PoReader::LineResult PoReader::takeLine(std::string_view line, ExchangeUnit& unit,
                                        EntryState& state) {
  if (isBlankLine(line)) {
    // Before the msgstr a blank line is passed over: it does not split an entry.
    return state.hasMsgstr ? LineResult::endsEntry : LineResult::consumed;
  }
  const std::string_view text = withoutLeadingBlanks(line);
  if (text.front() == '"') {
    if (state.continued == nullptr) {
      fail(lineNumber_, "a string without msgctxt, msgid or msgstr before it");
      return LineResult::failed;
    }
    return readString(text, *state.continued) ? LineResult::consumed : LineResult::failed;
  }
  const bool startsEntry =
      text.front() == '#' || startsWithKeyword(text, "msgctxt") || startsWithKeyword(text, "msgid");
  // A comment or a new msgctxt or msgid after the msgstr belongs to the next entry, while
  // msgstr[1] and further ones stay with this one. A msgid_plural here starts nothing and goes to
  // takeKeyword(), which refuses it.
  if (state.hasMsgstr && startsEntry && !startsWithKeyword(text, "msgid_plural")) {
    linePending_ = true;
    return LineResult::endsEntry;
  }
  if (!state.started) {
    state.started = true;
    unit.line = lineNumber_;
  }
  if (text.front() == '#') {
    return takeComment(text, unit, state);
  }
  return takeKeyword(text, unit, state);
}

// Only the flags count; an obsolete entry (#~) takes the comments before it with it.
PoReader::LineResult PoReader::takeComment(std::string_view line, ExchangeUnit& unit,
                                           EntryState& state) {
  if (line.starts_with("#~")) {
    if (!state.hasMsgid) {
      // Both are reset together, since continued may point at the key inside the unit. With
      // started false again, a file that ends in obsolete entries ends without an error.
      unit = ExchangeUnit{};
      state = EntryState{};
    }
    return LineResult::consumed;
  }
  if (!line.starts_with("#,")) {
    return LineResult::consumed;
  }
  std::string_view flags = line.substr(2);
  while (!flags.empty()) {
    // Of " fuzzy, max-length:20, ignore-same" the first round takes fuzzy, the second finds a flag
    // it does not know and drops it, and the third sets same; without a comma the rest is the last
    // flag.
    const auto comma = flags.find(',');
    std::string_view flag = withoutLeadingBlanks(flags.substr(0, comma));
    while (!flag.empty() && isBlank(flag.back())) {
      flag.remove_suffix(1);
    }
    if (flag == "fuzzy") {
      unit.fuzzy = true;
      unit.fuzzyLine = lineNumber_;
    } else if (flag == ignoreSameFlag) {
      unit.same = true;
    }
    flags = comma == std::string_view::npos ? std::string_view{} : flags.substr(comma + 1);
  }
  return LineResult::consumed;
}

PoReader::LineResult PoReader::takeKeyword(std::string_view line, ExchangeUnit& unit,
                                           EntryState& state) {
  std::string_view rest;
  if (startsWithKeyword(line, "msgctxt")) {
    if (state.hasMsgid || unit.key) {
      fail(lineNumber_, "msgctxt must come before the msgid of its entry, once");
      return LineResult::failed;
    }
    unit.key.emplace();
    unit.keyLine = lineNumber_;
    state.continued = &*unit.key;
    rest = line.substr(7);
  } else if (startsWithKeyword(line, "msgid_plural")) {
    if (!state.hasMsgid || state.hasMsgstr) {
      fail(lineNumber_, "msgid_plural must follow the msgid of its entry");
      return LineResult::failed;
    }
    unit.plural = true;
    unit.pluralLine = lineNumber_;
    // The plural text is read to check its syntax and to take its continuation lines, then
    // dropped; clearing here keeps scratch_ from growing over the file.
    scratch_.clear();
    state.continued = &scratch_;
    rest = line.substr(12);
  } else if (startsWithKeyword(line, "msgid")) {
    if (state.hasMsgid) {
      fail(lineNumber_, "a second msgid before the msgstr of its entry");
      return LineResult::failed;
    }
    state.hasMsgid = true;
    unit.sourceLine = lineNumber_;
    state.continued = &unit.source;
    rest = line.substr(5);
  } else if (startsWithKeyword(line, "msgstr")) {
    if (!state.hasMsgid) {
      fail(lineNumber_, "msgstr without a msgid before it");
      return LineResult::failed;
    }
    rest = line.substr(6);
    const bool indexed = rest.starts_with("[");
    const bool first = !state.hasMsgstr;
    // Several msgstr in one entry are accepted only in the indexed form. The number between the
    // brackets is not looked at: the first msgstr met becomes the target, and later ones go to
    // scratch_.
    if (!indexed && !first) {
      fail(lineNumber_, "a second msgstr in one entry");
      return LineResult::failed;
    }
    if (indexed) {
      const auto close = rest.find(']');
      if (close == std::string_view::npos) {
        fail(lineNumber_, "msgstr[ without its closing ]");
        return LineResult::failed;
      }
      rest.remove_prefix(close + 1);
    }
    state.hasMsgstr = true;
    if (first) {
      unit.targetLine = lineNumber_;
      state.continued = &unit.target;
    } else {
      scratch_.clear();
      state.continued = &scratch_;
    }
  } else {
    fail(lineNumber_, "expected msgctxt, msgid, msgstr, a string or a comment");
    return LineResult::failed;
  }
  return readString(withoutLeadingBlanks(rest), *state.continued) ? LineResult::consumed
                                                                  : LineResult::failed;
}

// A string in double quotes with the C escapes, appended to out; only blanks may follow it.
bool PoReader::readString(std::string_view rest, std::string& out) {
  // A missing string on a line that the file's end cut off is reported as an incomplete file, not
  // as a syntax error.
  if (rest.empty() || rest.front() != '"') {
    fail(lineNumber_,
         rest.empty() && lineCut_ ? std::string(incomplete) : "expected a string in double quotes");
    return false;
  }
  std::size_t at = 1;
  for (;;) {
    if (at >= rest.size()) {
      fail(lineNumber_, lineCut_ ? incomplete : "the string has no closing double quote");
      return false;
    }
    // The characters up to the next quote or backslash go over in one piece.
    std::size_t plainEnd = at;
    while (plainEnd < rest.size() && rest[plainEnd] != '"' && rest[plainEnd] != '\\') {
      ++plainEnd;
    }
    out.append(rest.substr(at, plainEnd - at));
    at = plainEnd;
    if (at >= rest.size()) {
      continue;
    }
    const char ch = rest[at++];
    if (ch == '"') {
      break;
    }
    if (at >= rest.size()) {
      fail(lineNumber_, lineCut_ ? incomplete : "the string has no closing double quote");
      return false;
    }
    const char escaped = rest[at++];
    if (const char simple = simpleEscape(escaped)) {
      out += simple;
    } else if (octalValue(escaped) >= 0) {
      int value = octalValue(escaped);
      // Takes up to three octal digits, counting the one already read: \101 gives 1, then 8, then
      // 65, which is A.
      for (int digits = 1; digits < 3 && at < rest.size() && octalValue(rest[at]) >= 0; ++digits) {
        value = value * 8 + octalValue(rest[at++]);
      }
      out += static_cast<char>(value);
    } else if (escaped == 'x' && at < rest.size() && hexValue(rest[at]) >= 0) {
      int value = 0;
      for (int digits = 0; digits < 2 && at < rest.size() && hexValue(rest[at]) >= 0; ++digits) {
        value = value * 16 + hexValue(rest[at++]);
      }
      out += static_cast<char>(value);
    } else {
      fail(lineNumber_, std::string("unknown escape sequence \\") + escaped);
      return false;
    }
  }
  if (!isBlankLine(rest.substr(at))) {
    fail(lineNumber_, "unexpected text after the closing double quote");
    return false;
  }
  return true;
}

bool PoReader::checkHeader(const ExchangeUnit& header) {
  const std::string_view charset = headerCharset(header.target);
  if (isUtf8Charset(charset)) {
    return true;
  }
  fail(header.targetLine, "the header's charset is " + std::string(charset) +
                              ", not UTF-8: convert the file with msgconv --to-code=UTF-8");
  return false;
}

}  // namespace vocabrix
