#include "langfile/loaded_layout.hpp"

namespace vocabrix {

namespace {

constexpr std::size_t flushSize = 64 * 1024;
constexpr std::size_t partFlushSize = 16 * 1024;
constexpr const char* unnamedFileRole = "the comment lines of the file as loaded";
// A line that isDataLine takes for a data line, with its line end.
constexpr std::string_view dataLinePlaceholder = "0\r\n";
constexpr std::string_view lineEnd = "\r\n";

}  // namespace

LoadedLayout::LoadedLayout(File file, std::size_t flushAt)
    : file_(std::move(file)), flushSize_(flushAt) {
  // Room for the most a line adds past the flush size: the buffer never grows while it is
  // filled, on whatever thread that is.
  buffer_.reserve(flushAt + maxLineLength + lineEnd.size());
}

LoadedLayout LoadedLayout::create(FileServices& files) {
  return LoadedLayout(files.createUnnamed("", unnamedFileRole), flushSize);
}

LoadedLayout LoadedLayout::createPart(FileServices& files) {
  return LoadedLayout(files.createUnnamed("", unnamedFileRole), partFlushSize);
}

void LoadedLayout::addLine(std::string_view line, bool dataLine) {
  if (dataLine) {
    buffer_.append(dataLinePlaceholder);
  } else {
    buffer_.append(line);
    buffer_.append(lineEnd);
  }
  if (buffer_.size() >= flushSize_) {
    file_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
  }
}

void LoadedLayout::append(LoadedLayout& part) {
  part.finish();
  file_.write(buffer_.data(), buffer_.size());
  buffer_.clear();
  std::string block(partFlushSize, '\0');
  std::uint64_t offset = 0;
  while (const std::size_t got = part.file_.readAt(offset, block.data(), block.size())) {
    file_.write(block.data(), got);
    offset += got;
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
