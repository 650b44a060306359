#pragma once
// The notices shown once a file is loaded, before the editor's first page: copies of changes
// that an earlier run kept beside the file when it was cut short, line ends that a save will
// change, and texts saved in the wrong encoding. Each is a notice box that any key closes.

#include <optional>
#include <string>
#include <vector>

#include "langfile/edited_file.hpp"
#include "langfile/text_encoding.hpp"
#include "output/rescue_copy.hpp"

namespace vocabrix {

class Console;

void showOpeningNotices(Console& console, const EditedFile& file,
                        const EncodingFindings& encoding,
                        const std::optional<std::string>& homeDirectory);

// The lines of the notice about existing copies (not empty), and of the notice about Unix line
// ends.
std::vector<std::string> rescueCopiesNotice(const std::string& languageFile,
                                            const std::vector<FoundRescueCopy>& copies);
std::vector<std::string> lineFeedEndsNotice();
// The lines of the notice about a byte-order mark and texts that look like UTF-8; empty when
// there is nothing to tell.
std::vector<std::string> encodingNotice(const EncodingFindings& encoding);

}  // namespace vocabrix
