#pragma once
// The one reader of text lines, used by loading, saving and the batch checker. A line ends at a
// carriage return, and a line feed right after it belongs to the same line end; a line feed
// anywhere else is an ordinary character. A file without any carriage return has Unix line ends:
// there each line feed ends a line. Ctrl-Z or the physical end ends the file, with or without a
// last line end. At most 255 characters of a line are kept; the rest is skipped up to the line
// end. The file is read in large blocks.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_identity.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

inline constexpr std::size_t maxLineLength = 255;
inline constexpr char ctrlZ = 0x1A;

// What the reader noticed about the line it read last.
struct LineFacts {
  std::size_t fullLength = 0;  // characters before the line end, the skipped ones included
  std::size_t lineFeeds = 0;   // line feeds inside the line (never in a file with Unix line ends)
  bool endedAtCtrlZ = false;   // the line ended at the Ctrl-Z that ends the file
  bool cut() const { return fullLength > maxLineLength; }
};

class LineReader {
 public:
  // Reads the file from its start.
  explicit LineReader(File file);
  // Reads the bytes [start, end) of a file, `start` being a line start, as one thread's share
  // of a check of its lines: the file's line ends were decided by a reading of the whole file
  // (`lineFeedEnds`), the reader is at its end at `end` (or at a Ctrl-Z before it), and it
  // takes no hash. `file` is read at offsets, so it may share its position with other readers.
  static LineReader part(File file, std::uint64_t start, std::uint64_t end, bool lineFeedEnds);

  // True when the file has line feeds and no carriage return anywhere, so that its line feeds
  // end its lines; a save writes them as CR LF. Reads the first block when no line was read yet;
  // when that block has no carriage return, the rest of the file is scanned for one (a file that
  // is not a regular file, such as a pipe, is judged by its first block alone).
  bool lineFeedEnds();
  // True when the file starts with the UTF-8 byte-order mark (which the host reads as the first
  // line's first three characters). Reads the first block when no line was read yet.
  bool startsWithByteOrderMark();

  // True at the physical end of the file or at a Ctrl-Z.
  bool atEnd();
  // Reads the next line (call only when not at the end) into line, without its line end.
  void readLine(std::string& line);
  // The same as a view, valid until the next call on the reader: a line that lies within one
  // block of the file is not copied at all.
  std::string_view readLine();
  // Where the next line starts in the file: a reading of a part from there (part) reads the
  // lines this reader would read next.
  std::uint64_t offset() const { return blockOffset_ + position_; }
  const LineFacts& lastLineFacts() const { return facts_; }
  // True once the reader stopped at a Ctrl-Z (atEnd() or a line ended by it).
  bool stoppedAtCtrlZ() const { return stoppedAtCtrlZ_; }
  // True when the file ended at a Ctrl-Z with further bytes after it. Valid once atEnd().
  bool bytesAfterCtrlZ();
  // The hash of every byte of the file (ContentHash), the part after a Ctrl-Z included: for a
  // reader that has read its lines to the end, since the rest of the file is read here.
  std::uint64_t contentHashToEnd();
  // For a reading that is never asked for the hash (another reading of the file takes it, or
  // nobody needs it): the blocks read from now on are not hashed, which saves the check of a
  // large file a pass over every byte. contentHashToEnd is not to be called afterwards.
  void leaveContentHash() { hashing_ = false; }
  void close() { file_.close(); }
  bool isOpen() const { return file_.isOpen(); }
  const std::string& name() const { return file_.name(); }
  const File& file() const { return file_; }

 private:
  LineReader(File file, std::size_t blockBytes);
  bool fill();
  std::size_t readBlock();
  int peek();
  bool lookPastCtrlZ();
  void decideLineEnds();
  bool restHasCarriageReturn(bool& sawLineFeed);

  File file_;
  std::vector<char> buffer_;
  std::string spill_;  // a line that spans two blocks, gathered from both
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  std::uint64_t blockOffset_ = 0;  // where the buffered block starts in the file
  bool physicalEnd_ = false;
  bool lineEndsDecided_ = false;
  bool lineFeedEnds_ = false;
  bool byteOrderMark_ = false;
  char lineEnd_ = '\r';  // the character that ends a line: CR, or LF in a Unix file
  // What the buffered block holds, so that a line is searched only for what may be in it.
  bool blockHasCtrlZ_ = false;
  bool blockHasLoneLineFeed_ = false;
  bool stoppedAtCtrlZ_ = false;
  std::optional<bool> bytesAfterCtrlZ_;
  LineFacts facts_;
  ContentHash hash_;  // of the blocks read so far
  bool hashing_ = true;
  std::optional<std::uint64_t> partEnd_;  // for a part: the offset it ends at
};

}  // namespace vocabrix
