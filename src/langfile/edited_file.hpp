#pragma once
// The language file being edited, as it was when it was loaded: its name, what it was on disk
// (its identity and a hash of its bytes, to tell whether another program changed it since),
// whether its lines ended in line feeds alone, the data lines a save would change, and its lines
// as loaded (LoadedLayout), which a save and a copy of the user's version merge the records into
// without reading the file again. Also the copy of the user's version this run wrote when it
// kept another program's version of the file, which a later save rewrites.

#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "langfile/line_reader.hpp"
#include "langfile/loaded_layout.hpp"
#include "langfile/text_encoding.hpp"
#include "platform/file_identity.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

// The most data lines a notice names.
inline constexpr std::size_t namedLinesAtMost = 5;

class EditedFile {
 public:
  // Takes what it needs of the language file `name`, open in `reader` and not yet read: its
  // identity, its line ends and a descriptor of its own (nothing is kept when that cannot be
  // opened, or opens another file than the reader's). The load (loadWorkFile) adds the rest.
  static EditedFile capture(FileServices& files, const std::string& name, LineReader& reader);

  const std::string& name() const { return name_; }
  // The file had line feeds and no carriage return: a save writes its lines with CR LF.
  bool hadLineFeedEnds() const { return lineFeedEnds_; }

  // What the load found: the lines as loaded and the hash of every byte of the file, which may
  // still be in the making (the thread that writes the records takes it from its reading of the
  // file); it is waited for when it is first needed, by the check for another program's change.
  void takeLoad(LoadedLayout layout, std::shared_future<std::uint64_t> contentHash);
  // The data lines without the double quote and comma that end their text, which the save
  // writes as empty texts: the first namedLinesAtMost by their numbers among the data lines
  // (from 1) and how many there are; and what the texts say of their encoding. The load notes
  // them once the lines are checked.
  void noteTexts(std::vector<std::uint64_t> unendedLines, std::uint64_t unendedCount,
                 const EncodingFindings& texts);
  // The first namedLinesAtMost of them, and how many there are.
  const std::vector<std::uint64_t>& unendedTextLines() const { return unendedLines_; }
  std::uint64_t unendedTextCount() const { return unendedCount_; }
  // The texts that look like UTF-8 and whether the file starts with the UTF-8 byte-order mark.
  const EncodingFindings& encoding() const { return encoding_; }

  // True when the name no longer designates the content as loaded (or last saved): another
  // program changed it, replaced it with other bytes or removed it. A file whose identity changed
  // but whose bytes hash as loaded (a touch, a copy back of the same bytes) is unchanged; its new
  // identity is taken, so the hash is not read again. When the system could not tell what the
  // file was, it counts as unchanged.
  bool changedByAnotherProgram();
  // A reader of the lines as loaded (or last saved), from the first: the lines the load kept,
  // or, for a file not loaded through takeLoad, the file itself while it is unchanged (nothing
  // once it has been changed in place). A failure to read is a RuntimeError.
  std::optional<LineReader> readAsLoaded() const;
  // After a save replaced the file with bytes whose ContentHash is `savedHash`: the saved file
  // becomes the file as loaded.
  void takeSavedFile(FileServices& files, std::uint64_t savedHash);

  // The copy of the user's version written this run in place of a save (another program's
  // version kept, a read-only file), rewritten by every later such save; nothing before one.
  const std::optional<std::string>& ownCopy() const { return ownCopy_; }
  void noteOwnCopy(std::string name) { ownCopy_ = std::move(name); }

 private:
  EditedFile(std::string name, std::optional<FileIdentity> identity, std::optional<File> kept,
             bool lineFeedEnds);

  std::string name_;
  std::optional<FileIdentity> identity_;
  // The hash as loaded or last saved; once known, taken from pendingHash_.
  const std::optional<std::uint64_t>& contentHash();

  std::optional<std::uint64_t> contentHash_;
  std::shared_future<std::uint64_t> pendingHash_;
  std::optional<File> kept_;
  std::optional<LoadedLayout> layout_;
  bool lineFeedEnds_ = false;
  std::vector<std::uint64_t> unendedLines_;
  std::uint64_t unendedCount_ = 0;
  EncodingFindings encoding_;
  std::optional<std::string> ownCopy_;
  // Closes the descriptor of the file a save replaced, on a thread of its own: its last close
  // frees the replaced file, pages and blocks (38 ms for 58 MB), which the compile that follows
  // need not wait for. Joined by the next save and when the file goes.
  std::jthread replacedFileRelease_;
};

}  // namespace vocabrix
