#pragma once
// The notices shown once a file is loaded, before the editor's first page: copies of changes
// that an earlier run kept beside the file when it was cut short, and line ends that a save will
// change. Each is a notice box that any key closes.

#include <optional>
#include <string>
#include <vector>

#include "langfile/edited_file.hpp"
#include "output/rescue_copy.hpp"

namespace vocabrix {

class Console;

void showOpeningNotices(Console& console, const EditedFile& file,
                        const std::optional<std::string>& homeDirectory);

// The lines of the notice about existing copies (not empty), and of the notice about Unix line
// ends.
std::vector<std::string> rescueCopiesNotice(const std::string& languageFile,
                                            const std::vector<FoundRescueCopy>& copies);
std::vector<std::string> lineFeedEndsNotice();

}  // namespace vocabrix
