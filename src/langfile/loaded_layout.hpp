#pragma once
// The lines of a language file as it was loaded, every data line replaced by a one-character
// placeholder: what a save or a copy of the user's version merges the records into, so that
// both keep every comment and empty line where it was, whatever another program does to the
// file meanwhile, without reading it again. The lines live in a file without a name in the
// current directory (beside the work file), written in large blocks, so that memory stays flat
// whatever the size of the file; it goes when it is closed, or when the process ends in any way.

#include <string>
#include <string_view>

#include "langfile/line_reader.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class LoadedLayout {
 public:
  static LoadedLayout create(FileServices& files);
  // The layout of a part of the file's lines, checked apart and appended to the file's layout
  // (append): it holds less in memory before it writes, since the parts are made side by side.
  static LoadedLayout createPart(FileServices& files);

  LoadedLayout(LoadedLayout&&) noexcept = default;
  LoadedLayout& operator=(LoadedLayout&&) noexcept = default;

  // The next line of the file as read (without its line end): a data line or not.
  void addLine(std::string_view line, bool dataLine);
  // Adds the lines of `part`, the layout of the lines that follow these in the file (checked
  // apart), after these.
  void append(LoadedLayout& part);
  // Writes what is buffered; the layout is then complete.
  void finish();
  // A reader of the lines from the first, comment lines as loaded and a placeholder data line for
  // each data line; one reader at a time. Every line ends with CR LF, so the lines read back
  // exactly as they were read from the file.
  LineReader reader() const;

 private:
  LoadedLayout(File file, std::size_t flushSize);

  File file_;
  std::string buffer_;
  std::size_t flushSize_;  // the buffer is written once it holds this many bytes
};

}  // namespace vocabrix
