/*
 * Reads an XLIFF file with libxml2's push parser and turns each trans-unit into an ExchangeUnit.
 * The constructor reads the first block, looks for a DOCTYPE and starts the parser; next() then
 * calls feed() block by block until a unit is finished. During xmlParseChunk() the callbacks come
 * back into the reader, where startElement(), characters() and endElement() follow the nesting by
 * depth_ and queue the units in finished_. Syntax errors are noted during a chunk and reported
 * after it. fail() stops the reading for good, whereas an element inside a text or a second target
 * only marks the unit as rejected.
 */
#include "convert/xliff_reader.hpp"

#include <algorithm>
#include <cstring>

#include "base/program_exit.hpp"
#include "convert/xliff_writer.hpp"

namespace vocabrix {

namespace {

constexpr std::size_t blockSize = 256 * 1024;
// The bytes the parser is started with, from which it tells the encoding.
constexpr std::size_t encodingBytes = 4;
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view doctypeRefusal =
    "a DOCTYPE is refused: XLIFF has none, and its entities are not expanded";
// XML_PARSE_NONET keeps libxml2 from fetching anything over the network.
constexpr int parserOptions = XML_PARSE_NONET | XML_PARSE_BIG_LINES;

// XLIFF 1.1 has the elements and attributes that the import reads, with the same meaning.
constexpr std::string_view xliff11Namespace = "urn:oasis:names:tc:xliff:document:1.1";

std::string_view text(const xmlChar* value) {
  return value == nullptr ? std::string_view{} : reinterpret_cast<const char*>(value);
}

// The parser is created without user data, so libxml2 passes its own context to the callbacks; the
// constructor puts the reader into its _private field.
XliffReader& readerOf(void* context) {
  return *static_cast<XliffReader*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

void onStartElement(void* context, const xmlChar* localName, const xmlChar*, const xmlChar* uri,
                    int, const xmlChar**, int attributeCount, int, const xmlChar** attributes) {
  readerOf(context).startElement(text(localName), text(uri),
                                 XliffReader::Attributes{attributes, attributeCount});
}

void onEndElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  readerOf(context).endElement();
}

void onCharacters(void* context, const xmlChar* characters, int length) {
  readerOf(context).characters(std::string_view(reinterpret_cast<const char*>(characters),
                                                static_cast<std::size_t>(length)));
}

void onInternalSubset(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  readerOf(context).refuseDoctype();
}

void onError(void* context, xmlErrorPtr error) {
  if (error != nullptr && error->ctxt != nullptr) {
    static_cast<XliffReader*>(static_cast<xmlParserCtxtPtr>(error->ctxt)->_private)
        ->noteError(*error);
  }
  (void)context;
}

// The line feeds of a block, found with memchr: far faster than a byte at a time.
std::uint64_t lineFeeds(const char* data, std::size_t size) {
  std::uint64_t count = 0;
  const char* end = data + size;
  for (const char* at = data;
       (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) !=
       nullptr;
       ++at) {
    ++count;
  }
  return count;
}

xmlSAXHandler handlers() {
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  // The magic value makes libxml2 use the namespace-aware element callbacks. The callbacks left
  // null do nothing, so no tree is built in memory.
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = onStartElement;
  sax.endElementNs = onEndElement;
  sax.characters = onCharacters;
  // Blanks and CDATA sections are text as well: without this line and the next they could be
  // missing from a source or target.
  sax.ignorableWhitespace = onCharacters;
  sax.cdataBlock = onCharacters;
  sax.internalSubset = onInternalSubset;
  sax.serror = onError;
  return sax;
}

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

std::optional<std::string> XliffReader::Attributes::find(std::string_view name) const {
  for (int at = 0; at < count; ++at) {
    // SAX2 gives five pointers per attribute: local name, prefix, namespace, start and end of the
    // value. The value has no closing zero, so its length comes from the two pointers; a null
    // namespace means an attribute without a prefix, the only kind looked for.
    const xmlChar* const* attribute = values + 5 * at;
    if (attribute[2] == nullptr && text(attribute[0]) == name) {
      return std::string(reinterpret_cast<const char*>(attribute[3]),
                         static_cast<std::size_t>(attribute[4] - attribute[3]));
    }
  }
  return std::nullopt;
}

XliffReader::XliffReader(File file, Diagnostics& diagnostics)
    : file_(std::move(file)), diagnostics_(diagnostics), block_(blockSize) {
  std::size_t filled = 0;
  // Repeated until the block is full or the file ends, as the check of the prologue sees no more
  // than this block.
  while (filled < block_.size()) {
    const std::size_t got = file_.read(block_.data() + filled, block_.size() - filled);
    if (got == 0) {
      break;
    }
    filled += got;
  }
  const std::string_view first(block_.data(), filled);
  if (!refuseDoctypeInPrologue(first)) {
    return;
  }
  xmlSAXHandler sax = handlers();
  const std::size_t start = std::min(filled, encodingBytes);
  parser_ = xmlCreatePushParserCtxt(&sax, nullptr, block_.data(), static_cast<int>(start),
                                    file_.name().c_str());
  if (parser_ == nullptr) {
    fail(1, "the XML reader could not be started");
    return;
  }
  // Has to be set before the first xmlParseChunk(), whose callbacks look for the reader here. The
  // reader must therefore stay at this address while the parser lives.
  parser_->_private = this;
  xmlCtxtUseOptions(parser_, parserOptions);
  lineEnds_ = lineFeeds(block_.data(), filled);
  xmlParseChunk(parser_, block_.data() + start, static_cast<int>(filled - start), 0);
  reportParseFailure();
}

XliffReader::~XliffReader() {
  if (parser_ != nullptr) {
    xmlFreeParserCtxt(parser_);
  }
}

// The usual place of a DOCTYPE is looked at before libxml2 sees any of it, so that its
// declarations are never read.
bool XliffReader::refuseDoctypeInPrologue(std::string_view block) {
  const std::size_t at = doctypeStart(block);
  // A prologue that goes on past the block is let through here; onInternalSubset() refuses a
  // DOCTYPE that comes later.
  if (at == std::string_view::npos || at >= block.size()) {
    return true;
  }
  const auto lines = std::count(block.begin(), block.begin() + static_cast<long>(at), '\n');
  fail(static_cast<std::uint64_t>(lines) + 1, std::string(doctypeRefusal));
  return false;
}

// The next block to the parser; false once the whole file went to it or the reading stopped.
bool XliffReader::feed() {
  if (stopped_ || parser_ == nullptr || inputEnded_) {
    return false;
  }
  const std::size_t got = file_.read(block_.data(), block_.size());
  // The end is told to the parser on its own, so that an error it then finds is one of a file
  // that ends too early.
  inputEnded_ = got == 0;
  lineEnds_ += lineFeeds(block_.data(), got);
  xmlParseChunk(parser_, block_.data(), static_cast<int>(got), inputEnded_ ? 1 : 0);
  reportParseFailure();
  return true;
}

void XliffReader::noteError(const xmlError& error) {
  // Only the first error is kept, warnings aside: one error tends to set off others. After fail()
  // nothing is noted, as the reason has been reported.
  if (error.level < XML_ERR_ERROR || firstErrorCode_ || stopped_) {
    return;
  }
  firstErrorCode_ = error.code;
  firstErrorAtEnd_ = inputEnded_;
  firstErrorLine_ = error.line;
  firstErrorMessage_ = error.message == nullptr ? "malformed XML" : error.message;
  while (!firstErrorMessage_.empty() && isBlank(firstErrorMessage_.back())) {
    firstErrorMessage_.pop_back();
  }
}

void XliffReader::fail(std::uint64_t line, const std::string& message) {
  diagnostics_.error(file_.name(), line, message);
  stopped_ = true;
  if (parser_ != nullptr) {
    xmlStopParser(parser_);
  }
}

std::uint64_t XliffReader::currentLine() const {
  return static_cast<std::uint64_t>(std::max(xmlSAX2GetLineNumber(parser_), 1));
}

// A file cut short makes libxml2 speak of whatever it was reading when the input ended; an error
// found at the end, on the file's last line, with elements still open says that the file is
// incomplete. A file that ends without a root element holds none.
void XliffReader::reportParseFailure() {
  if (stopped_) {
    return;
  }
  if (!firstErrorCode_) {
    if (inputEnded_ && !rootSeen_) {
      fail(1, "the file holds no XML element");
    }
    return;
  }
  const auto line = static_cast<std::uint64_t>(std::max(firstErrorLine_, 1));
  if (*firstErrorCode_ == XML_ERR_UNSUPPORTED_ENCODING) {
    fail(line, "the file's encoding cannot be read (" + firstErrorMessage_ +
                   "): convert it to UTF-8, with iconv for instance");
    return;
  }
  if (firstErrorAtEnd_ && line > lineEnds_ && depth_ > 0) {
    fail(line, "the file ends before its elements are closed: it is incomplete");
    return;
  }
  fail(line, firstErrorMessage_);
}

bool XliffReader::next(ExchangeUnit& unit) {
  // One block can finish many units or none, hence the queue. Units finished before a failure are
  // still handed out, so false alone does not tell whether the file was read to its end; the
  // diagnostics do.
  while (finished_.empty() && feed()) {
  }
  if (finished_.empty()) {
    return false;
  }
  unit = std::move(finished_.front());
  finished_.pop_front();
  return true;
}

void XliffReader::refuseDoctype() {
  if (!stopped_) {
    fail(currentLine(), std::string(doctypeRefusal));
  }
}

void XliffReader::startElement(std::string_view name, std::string_view space,
                               const Attributes& attributes) {
  if (stopped_) {
    return;
  }
  // The root has depth 0. With xliff, file, body, trans-unit and source nested in that order,
  // source has depth 4, and depth_ is 5 while its text is read.
  const int depth = depth_++;
  const std::uint64_t line = currentLine();
  if (!rootSeen_) {
    rootSeen_ = true;
    checkRoot(name, space, attributes);
    return;
  }
  // Inside a source or target, whose text would be incomplete without this element. The unit is
  // reported once and the reading goes on, so that the units after it are checked too.
  if (textDepth_ >= 0) {
    if (!unit_.rejected) {
      diagnostics_.error(file_.name(), line,
                         "unit " + unit_.key.value_or("") + ": <" + std::string(name) +
                             "> inside <" + (text_ == &unit_.target ? "target" : "source") +
                             ">: only plain text can be imported");
      unit_.rejected = true;
    }
    return;
  }
  if (space != namespace_) {
    return;
  }
  // Only the outermost plural group counts, so that its end tag alone ends it.
  if (name == "group" && pluralGroupDepth_ < 0 &&
      attributes.find("restype").value_or("") == "x-gettext-plurals") {
    pluralGroupDepth_ = depth;
  } else if (name == "trans-unit" && unitDepth_ < 0) {
    unitDepth_ = depth;
    unit_ = ExchangeUnit{};
    unit_.line = line;
    unit_.keyLine = line;
    unit_.key = attributes.find("resname");
    if (!unit_.key) {
      unit_.key = attributes.find("id");
    }
    unit_.plural = pluralGroupDepth_ >= 0;
    unit_.pluralLine = line;
    if (attributes.find("approved").value_or("") == "no") {
      unit_.fuzzy = true;
      unit_.fuzzyLine = line;
    }
  } else if (unitDepth_ >= 0 && depth == unitDepth_ + 1 && (name == "source" || name == "target")) {
    // Only direct children count: a target inside alt-trans is at unitDepth_ + 2 and is passed
    // over.
    startUnitPart(name, attributes);
  }
}

// The unit's own source or target, whose text is gathered until its end tag.
void XliffReader::startUnitPart(std::string_view name, const Attributes& attributes) {
  const std::uint64_t line = currentLine();
  const bool isTarget = name == "target";
  // targetLine doubles as the sign that a target was there, since lines start at 1. The second one
  // does not set text_, so its text is not added to the first.
  if (isTarget && unit_.targetLine != 0) {
    if (!unit_.rejected) {
      diagnostics_.error(
          file_.name(), line,
          "unit " + unit_.key.value_or("") + ": a second <target>: a unit holds one translation");
      unit_.rejected = true;
    }
    return;
  }
  if (isTarget) {
    unit_.targetLine = line;
    const std::optional<std::string> state = attributes.find("state");
    // A target without a state counts as done. When approved="no" has already made the unit fuzzy,
    // the line noted for that stays.
    if (state && !isFinishedState(*state) && !unit_.fuzzy) {
      unit_.fuzzy = true;
      unit_.fuzzyLine = line;
    }
    unit_.same = state == "final";
  } else {
    unit_.sourceLine = line;
  }
  textDepth_ = depth_ - 1;
  text_ = isTarget ? &unit_.target : &unit_.source;
}

void XliffReader::endElement() {
  if (stopped_) {
    return;
  }
  // After the decrement depth is that of the element now ending, the same number its start tag
  // had.
  const int depth = --depth_;
  if (depth == textDepth_) {
    textDepth_ = -1;
    text_ = nullptr;
  } else if (depth == unitDepth_) {
    unitDepth_ = -1;
    finished_.push_back(std::move(unit_));
    unit_ = ExchangeUnit{};
  } else if (depth == pluralGroupDepth_) {
    pluralGroupDepth_ = -1;
  }
}

void XliffReader::characters(std::string_view characters) {
  // Text inside a nested element is left out: there depth_ is at least textDepth_ + 2.
  if (text_ != nullptr && depth_ == textDepth_ + 1) {
    text_->append(characters);
  }
}

bool XliffReader::checkRoot(std::string_view name, std::string_view space,
                            const Attributes& attributes) {
  if (name != "xliff") {
    fail(currentLine(), "not an XLIFF file: its root element is <" + std::string(name) + ">");
    return false;
  }
  const std::optional<std::string> version = attributes.find("version");
  // Looked at before the namespace, so that an XLIFF 2.0 file is refused for its version, which
  // says more than a foreign namespace. A root without a version goes on to the namespace check.
  if (version && !version->starts_with("1.")) {
    fail(currentLine(), "XLIFF " + *version + " cannot be imported, only XLIFF 1.2");
    return false;
  }
  namespace_ = space;
  if (namespace_ == xliffNamespace || namespace_ == xliff11Namespace) {
    return true;
  }
  const std::string expected = "XLIFF 1.2 is in the namespace " + std::string(xliffNamespace);
  fail(currentLine(), namespace_.empty()
                          ? "the root element <xliff> is in no namespace: " + expected
                          : "the root element <xliff> is in the namespace " + namespace_ + ": " +
                                expected + " (1.1 is read too)");
  return false;
}

}  // namespace vocabrix
