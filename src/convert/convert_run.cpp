/*
 * Parses the command line, answers help, version and usage errors directly, and otherwise passes
 * the options to the export or import. Failures that those throw as FileFailure or RuntimeError
 * become one line on `diagnostics`, headed by the program name, and the failure exit code.
 */
#include "convert/convert_run.hpp"

#include "base/program_exit.hpp"
#include "convert/convert_commands.hpp"
#include "convert/output_file.hpp"

namespace vocabrix {

namespace {

void reportFailure(std::ostream& diagnostics, const std::string& message) {
  diagnostics << convertProgramName << ": " << message << '\n';
}

int runCommand(const ConvertCommandLine& commandLine, std::ostream& diagnostics,
               FileServices& files) {
  try {
    return commandLine.options.command == ConvertCommand::exportFile
               ? exportLanguageFile(files, commandLine.options, diagnostics)
               : importTranslations(files, commandLine.options, diagnostics);
  } catch (const FileFailure& failure) {
    reportFailure(diagnostics, failure.what());
  } catch (const RuntimeError& failure) {
    reportFailure(diagnostics, describeFailure(failure));
  }
  // Reached only from the two handlers, since the try block returns the command's own code.
  // Exceptions of other types pass through to the caller.
  return convertExitFailure;
}

}  // namespace

int runConverter(const std::vector<std::string>& arguments, std::ostream& out,
                 std::ostream& diagnostics, FileServices& files) {
  const ConvertCommandLine commandLine = parseConvertCommandLine(arguments);
  if (commandLine.request != ProgramRequest::run) {
    return answerRequest(convertProgram, commandLine.request, commandLine.error, out, diagnostics);
  }
  return runCommand(commandLine, diagnostics, files);
}

}  // namespace vocabrix
