#include "langfile/loaded_layout.hpp"

namespace vocabrix {

namespace {

constexpr std::size_t flushSize = 64 * 1024;
// A line that isDataLine takes for a data line, with its line end.
constexpr std::string_view dataLinePlaceholder = "0\r\n";
constexpr std::string_view lineEnd = "\r\n";

}  // namespace

LoadedLayout LoadedLayout::create(FileServices& files) {
  return LoadedLayout(files.createUnnamed("", "the comment lines of the file as loaded"));
}

void LoadedLayout::addLine(std::string_view line, bool dataLine) {
  if (dataLine) {
    buffer_.append(dataLinePlaceholder);
  } else {
    buffer_.append(line);
    buffer_.append(lineEnd);
  }
  if (buffer_.size() >= flushSize) {
    file_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
  }
}

void LoadedLayout::append(LoadedLayout& part) {
  part.finish();
  std::string block(flushSize, '\0');
  std::uint64_t offset = 0;
  while (const std::size_t got = part.file_.readAt(offset, block.data(), block.size())) {
    buffer_.append(block.data(), got);
    offset += got;
    if (buffer_.size() >= flushSize) {
      file_.write(buffer_.data(), buffer_.size());
      buffer_.clear();
    }
  }
}

void LoadedLayout::finish() {
  file_.write(buffer_.data(), buffer_.size());
  buffer_.clear();
  buffer_.shrink_to_fit();
}

LineReader LoadedLayout::reader() const {
  File copy = file_.duplicate();
  copy.seek(0);
  return LineReader(std::move(copy));
}

}  // namespace vocabrix
