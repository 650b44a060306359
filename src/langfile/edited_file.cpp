#include "langfile/edited_file.hpp"

#include <utility>

namespace vocabrix {

namespace {

// A second descriptor of the same file as `reference`, open on `name`; nothing when the name
// cannot be opened or designates another file by now.
std::optional<File> openSameFile(FileServices& files, const std::string& name,
                                 const std::optional<FileIdentity>& reference) {
  std::optional<File> file = files.tryOpenForReading(name);
  if (file && (!reference || identityOf(*file) != reference)) {
    file.reset();
  }
  return file;
}

}  // namespace

EditedFile::EditedFile(std::string name, std::optional<FileIdentity> identity,
                       std::optional<File> kept, bool lineFeedEnds)
    : name_(std::move(name)),
      identity_(std::move(identity)),
      kept_(std::move(kept)),
      lineFeedEnds_(lineFeedEnds) {}

EditedFile EditedFile::capture(FileServices& files, const std::string& name, LineReader& reader) {
  std::optional<FileIdentity> identity = identityOf(reader.file());
  std::optional<File> kept = openSameFile(files, name, identity);
  const bool lineFeedEnds = reader.lineFeedEnds();
  EditedFile file(name, std::move(identity), std::move(kept), lineFeedEnds);
  file.encoding_.byteOrderMark = reader.startsWithByteOrderMark();
  return file;
}

void EditedFile::takeLoad(LoadedLayout layout, std::shared_future<std::uint64_t> contentHash) {
  layout_.emplace(std::move(layout));
  pendingHash_ = std::move(contentHash);
}

const std::optional<std::uint64_t>& EditedFile::contentHash() {
  if (pendingHash_.valid()) {
    try {
      contentHash_ = pendingHash_.get();
    } catch (const std::future_error&) {
      // The reading that took it failed or was stopped; that failure ends the run at the next use of the work
      // file. Without a hash the file counts as changed, as when it could not be read.
    }
    pendingHash_ = {};
  }
  return contentHash_;
}

void EditedFile::noteTexts(std::vector<std::uint64_t> unendedLines, std::uint64_t unendedCount,
                           const EncodingFindings& texts) {
  unendedLines_ = std::move(unendedLines);
  unendedCount_ = unendedCount;
  const bool byteOrderMark = encoding_.byteOrderMark;
  encoding_ = texts;
  encoding_.byteOrderMark = byteOrderMark;
}

bool EditedFile::changedByAnotherProgram() {
  if (!identity_ || unchangedSince(*identity_, name_)) {
    return false;
  }
  const std::optional<FileIdentity> now = identityOf(name_);
  if (!now || !contentHash() || contentHashOf(name_) != contentHash()) {
    return true;
  }
  identity_ = now;
  return false;
}

std::optional<LineReader> EditedFile::readAsLoaded() const {
  if (layout_) {
    return layout_->reader();
  }
  if (!kept_ || !identity_ || identityOf(*kept_) != identity_) {
    return std::nullopt;
  }
  // A descriptor of its own, read from the start; the kept one stays for the next reader.
  File copy = kept_->duplicate();
  copy.seek(0);
  return LineReader(std::move(copy));
}

void EditedFile::takeSavedFile(FileServices& files, std::uint64_t savedHash) {
  identity_ = identityOf(name_);
  if (kept_) {
    // A release still running from an earlier save is waited for by the assignment.
    replacedFileRelease_ = std::jthread([replaced = std::move(*kept_)]() mutable {
      File closing = std::move(replaced);
    });
  }
  kept_ = openSameFile(files, name_, identity_);
  if (contentHash()) {
    contentHash_ = savedHash;
  }
}

}  // namespace vocabrix
