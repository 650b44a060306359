#pragma once
// The notices shown once a file is loaded, before the editor's first page: copies of changes
// that earlier runs kept when they were cut short (with the choice to use the newest, delete
// them or keep them), a file without write permission, data lines whose text has no end (a save
// writes them as empty texts), line ends that a save will change, and texts saved in the wrong
// encoding. Each is a box that a key closes.

#include <optional>
#include <string>
#include <vector>

#include "langfile/edited_file.hpp"
#include "langfile/work_file.hpp"
#include "output/rescue_copy.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class Console;

// A kept copy as the notice lists it.
struct ListedCopy {
  FoundRescueCopy copy;
  CopyComparison comparison;
};

// Shows the notices that apply. Returns true when the user chose to use the newest copy, whose
// texts are then in the work file's records: the run starts with them as unsaved changes.
bool showOpeningNotices(Console& console, FileServices& files, const EditedFile& file,
                        const std::optional<std::string>& stateDirectory, WorkFile& workFile);

// The lines of the notice about kept copies, newest first (not empty), and its last line: the
// keys it takes (U only when the newest copy can be used). `records`: the file's data lines.
std::vector<std::string> rescueCopiesNotice(const std::vector<ListedCopy>& copies,
                                            RecordNumber records);
std::string rescueCopiesChoice(const std::vector<ListedCopy>& copies);
std::vector<std::string> readOnlyNotice(const std::string& languageFile,
                                        const std::string& copyName);
std::vector<std::string> unendedTextsNotice(const EditedFile& file);
std::vector<std::string> lineFeedEndsNotice();
// The lines of the notice about a byte-order mark and texts that look like UTF-8; empty when
// there is nothing to tell.
std::vector<std::string> encodingNotice(const EncodingFindings& encoding);

}  // namespace vocabrix
