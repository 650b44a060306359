#include "convert/convert_run.hpp"

#include "base/version.hpp"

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
    return commandLine.request == ConvertRequest::exportFile
               ? exportLanguageFile(files, commandLine.options, diagnostics)
               : importTranslations(files, commandLine.options, diagnostics);
  } catch (const FileFailure& failure) {
    reportFailure(diagnostics, failure.what());
  } catch (const RuntimeError& failure) {
    reportFailure(diagnostics, describeFailure(failure));
  }
  return convertExitFailure;
}

}  // namespace

int runConverter(const std::vector<std::string>& arguments, std::ostream& out,
                 std::ostream& diagnostics, FileServices& files) {
  const ConvertCommandLine commandLine = parseConvertCommandLine(arguments);
  switch (commandLine.request) {
    case ConvertRequest::help:
      out << convertHelpText();
      break;
    case ConvertRequest::version:
      out << versionText(convertProgramName);
      break;
    case ConvertRequest::usageError:
      diagnostics << convertProgramName << ": " << commandLine.error << '\n'
                  << "Try '" << convertProgramName << " --help' for more information.\n";
      return convertExitFailure;
    case ConvertRequest::exportFile:
    case ConvertRequest::importFile:
      return runCommand(commandLine, diagnostics, files);
  }
  out.flush();
  return out ? convertExitFine : convertExitFailure;
}

}  // namespace vocabrix
