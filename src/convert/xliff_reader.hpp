#pragma once
// The reader of XLIFF 1.2 files for the import, on libxml2's streaming reader (xmlTextReader):
// one node at a time, so memory stays flat whatever the size of the file. The network is never
// used, entities are not expanded and a DOCTYPE is refused, before libxml2 reads it when it
// stands in the first block of the file (where an XML prolog is), and by the reader otherwise.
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

#include <libxml/xmlreader.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/program_exit.hpp"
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

  // Called by libxml2.
  int readInput(char* buffer, int size);
  void noteError(const xmlError& error);

 private:
  bool refuseDoctypeInPrologue();
  bool advance();
  bool takeElement(ExchangeUnit& unit, bool& unitDone);
  void takeEndElement(ExchangeUnit& unit, bool& unitDone);
  bool checkRoot();
  void reportReadFailure();
  void fail(std::uint64_t line, const std::string& message);
  std::uint64_t nodeLine();
  void noteTextLine();
  std::optional<std::string> attribute(const char* name);

  File file_;
  Diagnostics& diagnostics_;
  std::string prologue_;  // the first block of the file, handed to libxml2 before the rest
  std::size_t prologueUsed_ = 0;
  std::optional<RuntimeError> readFailure_;
  bool inputEnded_ = false;     // the whole file went to libxml2
  std::uint64_t lineEnds_ = 0;  // line feeds in what went to libxml2
  xmlTextReaderPtr reader_ = nullptr;
  // The first error libxml2 reported: its code, line and message.
  std::optional<int> firstErrorCode_;
  int firstErrorLine_ = 0;
  std::string firstErrorMessage_;
  std::uint64_t lastTextLine_ = 0;  // where the last text node read ends
  int openElements_ = 0;            // elements the reader has entered and not yet left
  bool stopped_ = false;
  bool rootSeen_ = false;
  std::string namespace_;  // of the root element: that of XLIFF 1.2 or 1.1
  int unitDepth_ = -1;  // depth of the trans-unit being read, or -1
  int textDepth_ = -1;  // depth of the source or target being read, or -1
  std::string* text_ = nullptr;
  int pluralGroupDepth_ = -1;  // depth of the enclosing plural group, or -1
};

}  // namespace vocabrix
