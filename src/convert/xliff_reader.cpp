#include "convert/xliff_reader.hpp"

#include <algorithm>

#include "base/program_exit.hpp"
#include "convert/xliff_writer.hpp"

namespace vocabrix {

namespace {

constexpr std::size_t prologueSize = 64 * 1024;
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view doctypeRefusal =
    "a DOCTYPE is refused: XLIFF has none, and its entities are not expanded";
constexpr int readerOptions =
    XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

int readCallback(void* context, char* buffer, int size) {
  return static_cast<XliffReader*>(context)->readInput(buffer, size);
}

int closeCallback(void*) {
  return 0;
}

void errorCallback(void* context, xmlErrorPtr error) {
  if (error != nullptr) {
    static_cast<XliffReader*>(context)->noteError(*error);
  }
}

std::string_view text(const xmlChar* value) {
  return value == nullptr ? std::string_view{} : reinterpret_cast<const char*>(value);
}

// XLIFF 1.1 has the elements and attributes that the import reads, with the same meaning.
constexpr std::string_view xliff11Namespace = "urn:oasis:names:tc:xliff:document:1.1";

// A target state that says the translation is done.
bool isFinishedState(std::string_view state) {
  return state == "translated" || state == "final" || state == "signed-off";
}

bool isBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// Where the prologue's DOCTYPE starts, npos when the prologue has none, or the size of the block
// when the block ends before the prologue does. The prologue is the XML declaration, processing
// instructions, comments and blanks before the root element.
std::size_t doctypeStart(std::string_view block) {
  std::size_t at = block.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
  for (;;) {
    while (at < block.size() && isBlank(block[at])) {
      ++at;
    }
    const std::string_view rest = block.substr(at);
    std::string_view closing;
    if (rest.starts_with("<?")) {
      closing = "?>";
    } else if (rest.starts_with("<!--")) {
      closing = "-->";
    } else if (rest.starts_with("<!DOCTYPE")) {
      return at;
    } else if (rest.size() < std::string_view("<!DOCTYPE").size() && !rest.empty()) {
      return block.size();  // too little left to tell
    } else {
      return std::string_view::npos;
    }
    const auto end = block.find(closing, at + 2);
    if (end == std::string_view::npos) {
      return block.size();
    }
    at = end + closing.size();
  }
}

}  // namespace

XliffReader::XliffReader(File file, Diagnostics& diagnostics)
    : file_(std::move(file)), diagnostics_(diagnostics) {
  prologue_.resize(prologueSize);
  std::size_t filled = 0;
  while (filled < prologue_.size()) {
    const std::size_t got = file_.read(prologue_.data() + filled, prologue_.size() - filled);
    if (got == 0) {
      break;
    }
    filled += got;
  }
  prologue_.resize(filled);
  if (!refuseDoctypeInPrologue()) {
    return;
  }
  reader_ = xmlReaderForIO(readCallback, closeCallback, this, file_.name().c_str(), nullptr,
                           readerOptions);
  if (reader_ == nullptr) {
    fail(1, "the XML reader could not be started");
    return;
  }
  xmlTextReaderSetStructuredErrorHandler(reader_, errorCallback, this);
}

XliffReader::~XliffReader() {
  if (reader_ != nullptr) {
    xmlFreeTextReader(reader_);
  }
}

// The usual place of a DOCTYPE is looked at before libxml2 sees any of it, so that its
// declarations are never read.
bool XliffReader::refuseDoctypeInPrologue() {
  const std::size_t at = doctypeStart(prologue_);
  if (at == std::string_view::npos || at >= prologue_.size()) {
    return true;
  }
  const auto lines = std::count(prologue_.begin(), prologue_.begin() + static_cast<long>(at), '\n');
  fail(static_cast<std::uint64_t>(lines) + 1, std::string(doctypeRefusal));
  return false;
}

int XliffReader::readInput(char* buffer, int size) {
  if (size <= 0) {
    return 0;
  }
  const auto wanted = static_cast<std::size_t>(size);
  if (prologueUsed_ < prologue_.size()) {
    const std::size_t taken = std::min(wanted, prologue_.size() - prologueUsed_);
    std::copy_n(prologue_.data() + prologueUsed_, taken, buffer);
    lineEnds_ += static_cast<std::uint64_t>(std::count(buffer, buffer + taken, '\n'));
    prologueUsed_ += taken;
    if (prologueUsed_ == prologue_.size()) {
      std::string().swap(prologue_);
      prologueUsed_ = 0;
    }
    return static_cast<int>(taken);
  }
  try {
    const std::size_t got = file_.read(buffer, wanted);
    inputEnded_ = got == 0;
    lineEnds_ += static_cast<std::uint64_t>(std::count(buffer, buffer + got, '\n'));
    return static_cast<int>(got);
  } catch (const RuntimeError& failure) {
    readFailure_ = failure;
    return -1;
  }
}

void XliffReader::noteError(const xmlError& error) {
  if (error.level < XML_ERR_ERROR || firstErrorCode_) {
    return;
  }
  firstErrorCode_ = error.code;
  firstErrorLine_ = error.line;
  firstErrorMessage_ = error.message == nullptr ? "malformed XML" : error.message;
  while (!firstErrorMessage_.empty() && isBlank(firstErrorMessage_.back())) {
    firstErrorMessage_.pop_back();
  }
}

void XliffReader::fail(std::uint64_t line, const std::string& message) {
  diagnostics_.error(file_.name(), line, message);
  stopped_ = true;
}

// libxml2 keeps an element's line only up to 65,535; beyond, a text node keeps the line where it
// ends, which is where the markup after it starts, so the element takes the line of the last
// text node read.
std::uint64_t XliffReader::nodeLine() {
  constexpr unsigned largestKeptLine = 65535;
  const xmlNodePtr node = xmlTextReaderCurrentNode(reader_);
  if (node != nullptr && node->line > 0 && node->line < largestKeptLine) {
    return node->line;
  }
  if (lastTextLine_ > 0) {
    return lastTextLine_;
  }
  return static_cast<std::uint64_t>(std::max(xmlTextReaderGetParserLineNumber(reader_), 1));
}

void XliffReader::noteTextLine() {
  const long line = xmlGetLineNo(xmlTextReaderCurrentNode(reader_));
  if (line > 0) {
    lastTextLine_ = std::max(lastTextLine_, static_cast<std::uint64_t>(line));
  }
}

std::optional<std::string> XliffReader::attribute(const char* name) {
  xmlChar* value = xmlTextReaderGetAttribute(reader_, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) {
    return std::nullopt;
  }
  std::string copy(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return copy;
}

bool XliffReader::advance() {
  const int result = xmlTextReaderRead(reader_);
  if (result == 1) {
    return true;
  }
  if (result < 0) {
    reportReadFailure();
  } else if (!rootSeen_) {
    fail(1, "the file holds no XML element");
  }
  stopped_ = true;
  return false;
}

// A file cut short makes libxml2 speak of whatever it was reading when the input ended; an error
// on the last line with elements still open says that the file is incomplete.
void XliffReader::reportReadFailure() {
  if (readFailure_) {
    throw *readFailure_;
  }
  if (!firstErrorCode_) {
    fail(static_cast<std::uint64_t>(std::max(xmlTextReaderGetParserLineNumber(reader_), 1)),
         "malformed XML");
    return;
  }
  const auto line = static_cast<std::uint64_t>(std::max(firstErrorLine_, 1));
  const bool cutShort = inputEnded_ && line > lineEnds_;
  if (cutShort && openElements_ > 0) {
    fail(line, "the file ends before its elements are closed: it is incomplete");
    return;
  }
  fail(line, firstErrorMessage_);
}

bool XliffReader::next(ExchangeUnit& unit) {
  if (stopped_ || reader_ == nullptr) {
    return false;
  }
  unit = ExchangeUnit{};
  bool unitDone = false;
  while (!unitDone) {
    if (!advance()) {
      return false;
    }
    switch (xmlTextReaderNodeType(reader_)) {
      case XML_READER_TYPE_ELEMENT:
        if (!takeElement(unit, unitDone)) {
          return false;
        }
        break;
      case XML_READER_TYPE_END_ELEMENT:
        takeEndElement(unit, unitDone);
        break;
      case XML_READER_TYPE_TEXT:
      case XML_READER_TYPE_CDATA:
      case XML_READER_TYPE_WHITESPACE:
      case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        noteTextLine();
        if (text_ != nullptr && xmlTextReaderDepth(reader_) == textDepth_ + 1) {
          *text_ += text(xmlTextReaderConstValue(reader_));
        }
        break;
      case XML_READER_TYPE_DOCUMENT_TYPE:
        fail(static_cast<std::uint64_t>(std::max(xmlTextReaderGetParserLineNumber(reader_), 1)),
             std::string(doctypeRefusal));
        return false;
      default:
        break;
    }
  }
  return true;
}

bool XliffReader::takeElement(ExchangeUnit& unit, bool& unitDone) {
  const int depth = xmlTextReaderDepth(reader_);
  const bool empty = xmlTextReaderIsEmptyElement(reader_) == 1;
  const std::string_view name = text(xmlTextReaderConstLocalName(reader_));
  const std::uint64_t line = nodeLine();
  if (!empty) {
    ++openElements_;
  }
  if (!rootSeen_) {
    rootSeen_ = true;
    return checkRoot();
  }
  if (textDepth_ >= 0) {
    if (!unit.rejected) {
      diagnostics_.error(file_.name(), line,
                         "unit " + unit.key.value_or("") + ": <" + std::string(name) +
                             "> inside <" + (text_ == &unit.target ? "target" : "source") +
                             ">: only plain text can be imported");
      unit.rejected = true;
    }
    return true;
  }
  if (text(xmlTextReaderConstNamespaceUri(reader_)) != namespace_) {
    return true;
  }
  if (name == "group" && pluralGroupDepth_ < 0 && !empty &&
      attribute("restype").value_or("") == "x-gettext-plurals") {
    pluralGroupDepth_ = depth;
  } else if (name == "trans-unit" && unitDepth_ < 0) {
    unitDepth_ = depth;
    unit.line = line;
    unit.keyLine = line;
    unit.key = attribute("resname");
    if (!unit.key) {
      unit.key = attribute("id");
    }
    unit.plural = pluralGroupDepth_ >= 0;
    unit.pluralLine = line;
    if (attribute("approved").value_or("") == "no") {
      unit.fuzzy = true;
      unit.fuzzyLine = line;
    }
    if (empty) {
      unitDepth_ = -1;
      unitDone = true;
    }
  } else if (unitDepth_ >= 0 && depth == unitDepth_ + 1 && (name == "source" || name == "target")) {
    const bool isTarget = name == "target";
    if (isTarget && unit.targetLine != 0) {
      if (!unit.rejected) {
        diagnostics_.error(file_.name(), line,
                           "unit " + unit.key.value_or("") +
                               ": a second <target>: a unit holds one translation");
        unit.rejected = true;
      }
      return true;
    }
    if (isTarget) {
      unit.targetLine = line;
      const std::optional<std::string> state = attribute("state");
      if (state && !isFinishedState(*state) && !unit.fuzzy) {
        unit.fuzzy = true;
        unit.fuzzyLine = line;
      }
      unit.same = state == "final";
    } else {
      unit.sourceLine = line;
    }
    if (!empty) {
      textDepth_ = depth;
      text_ = isTarget ? &unit.target : &unit.source;
    }
  }
  return true;
}

void XliffReader::takeEndElement(ExchangeUnit&, bool& unitDone) {
  const int depth = xmlTextReaderDepth(reader_);
  --openElements_;
  if (depth == textDepth_) {
    textDepth_ = -1;
    text_ = nullptr;
  } else if (depth == unitDepth_) {
    unitDepth_ = -1;
    unitDone = true;
  } else if (depth == pluralGroupDepth_) {
    pluralGroupDepth_ = -1;
  }
}

bool XliffReader::checkRoot() {
  const std::string_view name = text(xmlTextReaderConstLocalName(reader_));
  if (name != "xliff") {
    fail(nodeLine(), "not an XLIFF file: its root element is <" + std::string(name) + ">");
    return false;
  }
  const std::optional<std::string> version = attribute("version");
  if (version && !version->starts_with("1.")) {
    fail(nodeLine(), "XLIFF " + *version + " cannot be imported, only XLIFF 1.2");
    return false;
  }
  namespace_ = text(xmlTextReaderConstNamespaceUri(reader_));
  if (namespace_ == xliffNamespace || namespace_ == xliff11Namespace) {
    return true;
  }
  const std::string expected = "XLIFF 1.2 is in the namespace " + std::string(xliffNamespace);
  fail(nodeLine(), namespace_.empty()
                       ? "the root element <xliff> is in no namespace: " + expected
                       : "the root element <xliff> is in the namespace " + namespace_ +
                             ": " + expected + " (1.1 is read too)");
  return false;
}

}  // namespace vocabrix
