/*
 * Builds an XLIFF document as strings and hands each finished piece to the block writer.
 * writeHeader opens the elements that writeEnd closes, so the calls must run header, entries, end.
 * The writing methods escape markup but do not test for control bytes: a text has to pass
 * unwritableByte before it reaches writeEntry.
 */
#include "convert/xliff_writer.hpp"

#include "convert/exchange_text.hpp"

namespace vocabrix {

namespace {

bool allowedInXml(unsigned char byte) {
  return byte >= 0x20 || byte == '\t' || byte == '\n';
}

// UTF-8 text as XML character data or an attribute value: the markup characters as entities.
void appendEscaped(std::string& out, std::string_view utf8) {
  // Bytes are enough to go by: those of a multi-byte UTF-8 character are 0x80 or higher and match
  // no case. The quote is replaced because attribute values come through here too.
  for (const char ch : utf8) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
}

void appendText(std::string& out, std::string_view cp437) {
  appendEscaped(out, exchangeText(cp437));
}

}  // namespace

std::optional<unsigned char> XliffWriter::unwritableByte(std::string_view text) const {
  // The first refused byte ends the search: 41 1B 07 gives 1B. An empty text can be written.
  for (const char ch : text) {
    if (!allowedInXml(static_cast<unsigned char>(ch))) {
      return static_cast<unsigned char>(ch);
    }
  }
  return std::nullopt;
}

void XliffWriter::writeHeader(const ExportHeader& header) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.2\" xmlns=\"";
  out += xliffNamespace;
  out += "\">\n  <file original=\"";
  appendEscaped(out, displayName(header.sourceName));
  out += "\" source-language=\"";
  appendEscaped(out, header.sourceLanguage.tag);
  // Each literal closes the quote its predecessor opened, so leaving this attribute out keeps the
  // quotes paired.
  if (header.language) {
    out += "\" target-language=\"";
    appendEscaped(out, header.language->tag);
  }
  out +=
      "\" datatype=\"plaintext\">\n    <header>\n      <tool tool-id=\"vocabrix\" "
      "tool-name=\"Vocabrix\" tool-version=\"";
  appendEscaped(out, header.version);
  out += "\"/>\n      <note from=\"vocabrix\">Translation of ";
  appendEscaped(out, displayName(header.fileName));
  out +=
      ". One trans-unit per data line: resname is its record number. A translation may have "
      "at most maxwidth characters and must keep the trailing spaces of its line.</note>\n"
      "    </header>\n    <body>\n";
  out_.write(out);
}

void XliffWriter::writeEntry(const ExportEntry& entry) {
  std::string& out = entry_;
  // XliffReader takes resname as the key and falls back on id, so both carry the number.
  const std::string record = std::to_string(entry.record);
  out.assign("      <trans-unit id=\"");
  out += record;
  out += "\" resname=\"";
  out += record;
  out += "\" maxwidth=\"";
  out += std::to_string(entry.maxLength);
  out += "\" size-unit=\"char\" xml:space=\"preserve\"";
  if (entry.translation) {
    out += " approved=\"yes\"";
  }
  out += ">\n        <source>";
  appendText(out, entry.sourceText);
  out += "</source>\n";
  // Must follow the same condition as approved above, or a unit would be approved without a
  // target.
  if (entry.translation) {
    out += entry.markedSame ? "        <target state=\"final\">" : "        <target state=\"translated\">";
    appendText(out, *entry.translation);
    out += "</target>\n";
  }
  // The list must exist, even if empty, as it is dereferenced untested.
  for (const std::string& comment : *entry.comments) {
    out += "        <note from=\"developer\">";
    appendEscaped(out, commentText(comment));
    out += "</note>\n";
  }
  out += "      </trans-unit>\n";
  out_.write(out);
}

void XliffWriter::writeEnd() {
  out_.write("    </body>\n  </file>\n</xliff>\n");
}

}  // namespace vocabrix
