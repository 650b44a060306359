/*
 * Turns the header and the entries of an export into the text of a PO file and passes each
 * finished piece to the block writer in one call. writeHeader() has to run first, because it also
 * sets the source name that writeEntry() puts into the reference of every entry. Texts in code
 * page 437 go through appendPoString(), which escapes control bytes, quotes and backslashes and
 * leaves the rest to appendExchangeText().
 */
#include "convert/po_writer.hpp"

#include "convert/exchange_text.hpp"

namespace vocabrix {

namespace {

constexpr char octalDigits[] = "01234567";

// A header field line: "NAME: VALUE\n" as a string of the header entry. The value is UTF-8
// without control characters (a name made fit for display, a checked language code).
void appendField(std::string& out, std::string_view name, std::string_view value) {
  out += '"';
  out += name;
  out += ": ";
  for (const char ch : value) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
    }
    out += ch;
  }
  out += "\\n\"\n";
}

// Three digits always, so that a digit that follows in the text is not taken into the escape: byte
// 27 gives 0, 3 and 3, written as \033.
void appendOctal(std::string& out, unsigned char byte) {
  out += '\\';
  out += octalDigits[(byte >> 6) & 7];
  out += octalDigits[(byte >> 3) & 7];
  out += octalDigits[byte & 7];
}

}  // namespace

void appendPoString(std::string& out, std::string_view cp437) {
  std::size_t plainFrom = 0;
  const auto flushPlain = [&](std::size_t to) {
    appendExchangeText(out, cp437.substr(plainFrom, to - plainFrom));
  };
  for (std::size_t at = 0; at < cp437.size(); ++at) {
    const auto byte = static_cast<unsigned char>(cp437[at]);
    const bool escaped = byte < 0x20 || byte == 0x7F || byte == '\\' || byte == '"';
    if (!escaped) {
      continue;
    }
    // The stretch before the escaped byte goes over in one piece; the next stretch starts behind
    // that byte, and the call after the loop takes the last one.
    flushPlain(at);
    plainFrom = at + 1;
    if (byte == '\\' || byte == '"') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\n') {
      out += "\\n";
    } else {
      appendOctal(out, byte);
    }
  }
  flushPlain(cp437.size());
}

void PoWriter::writeHeader(const ExportHeader& header) {
  sourceName_ = displayName(header.sourceName);
  const std::string fileName = displayName(header.fileName);
  std::string out;
  out += "# Translation of " + fileName + ", with the source texts of " + sourceName_ + ".\n";
  out += "# One entry per data line: msgctxt is its record number, msgid the source text,\n";
  out += "# msgstr the translation (left empty, the line keeps its text). A translation may\n";
  out += "# have at most max-length characters and must keep the trailing spaces of its line.\n";
  out += "# Weblate: set the flags \"ignore-begin-space, ignore-end-space\" on the component,\n";
  out += "# so that its whitespace fix leaves the spaces around the translations alone.\n";
  // An empty msgid without msgctxt marks the header, and the fields below continue its msgstr as
  // further strings.
  out += "msgid \"\"\nmsgstr \"\"\n";
  appendField(out, "Project-Id-Version", fileName);
  appendField(out, "PO-Revision-Date", header.revisionDate);
  appendField(out, "Last-Translator", "");
  appendField(out, "Language-Team", "");
  if (header.language) {
    appendField(out, "Language", header.language->locale);
  }
  appendField(out, "MIME-Version", "1.0");
  appendField(out, "Content-Type", "text/plain; charset=UTF-8");
  appendField(out, "Content-Transfer-Encoding", "8bit");
  appendField(out, "X-Generator", "Vocabrix " + header.version);
  out_.write(out);
}

void PoWriter::writeEntry(const ExportEntry& entry) {
  std::string& out = entry_;
  const std::string maximum = std::to_string(entry.maxLength);
  // The line feed in front makes the blank line that ends the entry before.
  out.assign("\n#. max length ");
  out += maximum;
  out += '\n';
  for (const std::string& comment : *entry.comments) {
    out += "#. ";
    out += commentText(comment);
    out += '\n';
  }
  out += "#: ";
  out += sourceName_;
  out += ':';
  out += std::to_string(entry.sourceLine);
  out += "\n#, max-length:";
  out += maximum;
  if (entry.markedSame) {
    out += ", ";
    // The flag from which PoReader sets same when the file is imported again.
    out += ignoreSameFlag;
  }
  out += "\nmsgctxt \"";
  out += std::to_string(entry.record);
  out += "\"\nmsgid \"";
  appendPoString(out, entry.sourceText);
  out += "\"\nmsgstr \"";
  if (entry.translation) {
    appendPoString(out, *entry.translation);
  }
  out += "\"\n";
  out_.write(out);
}

}  // namespace vocabrix
