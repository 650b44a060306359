#pragma once
// The language file being edited, as it was when it was loaded: its name, what it was on disk
// (to tell whether another program changed it, replaced it or removed it since), whether its
// lines ended in line feeds alone, and a second descriptor of the file that was read. That
// descriptor keeps the content as loaded readable after another program puts a new file in its
// place, so that the user's version can still be written with the comments it was edited among.

#include <optional>
#include <string>

#include "langfile/line_reader.hpp"
#include "platform/file_identity.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class EditedFile {
 public:
  // Takes what it needs of the language file `name`, open in `reader` and not yet read: its
  // identity, its line ends and a descriptor of its own (nothing is kept when that cannot be
  // opened, or opens another file than the reader's).
  static EditedFile capture(FileServices& files, const std::string& name, LineReader& reader);

  const std::string& name() const { return name_; }
  // The file had line feeds and no carriage return: a save writes its lines with CR LF.
  bool hadLineFeedEnds() const { return lineFeedEnds_; }

  // True while the name designates the file as it was loaded (or last saved), unchanged. When
  // the system could not tell what the file was, it counts as unchanged.
  bool unchangedOnDisk() const;
  // True when `file`, open on the name, is the file as loaded (or last saved), unchanged.
  bool isAsLoaded(const File& file) const;
  // A reader of the content as loaded (or last saved), from its first line, as long as it can
  // still be read unchanged; nothing once it has been changed in place or cannot be read.
  // A failure to read it is a RuntimeError.
  std::optional<LineReader> readAsLoaded() const;
  // After a save replaced the file: the saved file becomes the file as loaded.
  void takeSavedFile(FileServices& files);

 private:
  EditedFile(std::string name, std::optional<FileIdentity> identity, std::optional<File> kept,
             bool lineFeedEnds);

  std::string name_;
  std::optional<FileIdentity> identity_;
  std::optional<File> kept_;
  bool lineFeedEnds_ = false;
};

}  // namespace vocabrix
