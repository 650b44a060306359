#pragma once
// The reader of XLIFF 1.2 files for the import, on libxml2's SAX2 push parser: the file goes to
// the parser a block at a time, and each element, text and end tag comes back as an event,
// without any tree being built, so memory stays flat whatever the size of the file. The units
// finished by one block wait in a short queue. The network is never used, entities are not
// expanded and a DOCTYPE is refused, before libxml2 reads it when it stands in the first block
// of the file (where an XML prolog is), and by the reader otherwise.
//
// The root element is <xliff> in the namespace of XLIFF 1.2 or 1.1 (whose elements the import
// reads alike); another namespace, or none, is refused. The encoding is the one the file
// declares or its byte order mark shows (UTF-16 too), as libxml2 reads it.
//
// A unit is a <trans-unit> anywhere in the document (in groups too): its resname, else its id,
// is the key; its own <source> and <target> (not those of an <alt-trans>) give the texts, which
// must be plain text, and a second <target> is refused. A unit with approved="no", or whose
// target's state is neither "translated", "final" nor "signed-off" (the needs-* states), is
// fuzzy; a target in the state "final" says the text is right as the source; a unit inside a
// group of restype "x-gettext-plurals" is a plural.

#include <libxml/parser.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/diagnostics.hpp"
#include "convert/exchange_unit.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class XliffReader : public UnitReader {
 public:
  XliffReader(File file, Diagnostics& diagnostics);
  ~XliffReader() override;
  XliffReader(const XliffReader&) = delete;
  XliffReader& operator=(const XliffReader&) = delete;

  bool next(ExchangeUnit& unit) override;
  std::string_view keyName() const override { return "resname"; }

  // The parser's events, called by libxml2.
  struct Attributes {
    const xmlChar** values;  // libxml2's five pointers per attribute
    int count;
    std::optional<std::string> find(std::string_view name) const;
  };
  void startElement(std::string_view name, std::string_view space, const Attributes& attributes);
  void endElement();
  void characters(std::string_view text);
  void refuseDoctype();
  void noteError(const xmlError& error);

 private:
  bool refuseDoctypeInPrologue(std::string_view block);
  bool feed();
  bool checkRoot(std::string_view name, std::string_view space, const Attributes& attributes);
  void startUnitPart(std::string_view name, const Attributes& attributes);
  void reportParseFailure();
  void fail(std::uint64_t line, const std::string& message);
  std::uint64_t currentLine() const;

  File file_;
  Diagnostics& diagnostics_;
  xmlParserCtxtPtr parser_ = nullptr;
  std::vector<char> block_;
  bool inputEnded_ = false;     // the whole file went to libxml2
  std::uint64_t lineEnds_ = 0;  // line feeds in what went to libxml2
  std::deque<ExchangeUnit> finished_;
  ExchangeUnit unit_;  // the unit being read
  // The first error libxml2 reported: its line and message.
  std::optional<int> firstErrorCode_;
  bool firstErrorAtEnd_ = false;  // found once the whole file went to libxml2
  int firstErrorLine_ = 0;
  std::string firstErrorMessage_;
  bool stopped_ = false;
  bool rootSeen_ = false;
  std::string namespace_;  // of the root element: that of XLIFF 1.2 or 1.1
  int depth_ = 0;          // elements entered and not yet left
  int unitDepth_ = -1;     // depth of the trans-unit being read, or -1
  int textDepth_ = -1;     // depth of the source or target being read, or -1
  std::string* text_ = nullptr;
  int pluralGroupDepth_ = -1;  // depth of the enclosing plural group, or -1
};

}  // namespace vocabrix
