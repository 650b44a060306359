#pragma once
// Leaving the editor: the save question and the rewrite of the language file, then the compile
// question and the string and index files, then the work file closed and deleted.

#include <cstdint>
#include <string>

#include "langfile/work_file.hpp"
#include "platform/file_services.hpp"

namespace vocabrix {

class Console;

// The save question only when fileModified (a changed line was committed); then the compile
// question. Closes and deletes the work file at the end.
void saveAndCompile(Console& console, FileServices& files, const std::string& languageFileName,
                    WorkFile& workFile, bool fileModified);

// Reads keys until one is y, Y, n, N or Enter; returns that code. Every other key is ignored,
// and an extended key's scan code is tested like a typed character.
std::uint8_t answerYesNo(Console& console);

}  // namespace vocabrix
