// The GNU gettext tools as a second opinion on the exported PO files: msgfmt -c accepts them,
// libgettextpo reads back the same units, and a file passed through msgmerge, which drops the
// max-length flags, is still checked against the limits of the language file.

#include <gettext-po.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "convert_fixture.hpp"

// libgettextpo keeps a few bytes of every message it reads after po_file_free; the leak checker
// of the sanitizer build is told that they are the library's own.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgettextpo\n";
}

namespace vocabrix {
namespace {

using test::dataLine;
using test::runConvert;
using test::ScratchDirectory;

// The texts that need escapes, code page 437 letters, a control byte, a text of spaces only.
const std::string sourceFile =
    "; Messages\r\n" + dataLine(1, "Welcome  ", 20) + dataLine(2, "Path: C:\\DIR\\", 20) +
    "; quoted\r\n" + dataLine(3, "say \"hi\"", 20) + dataLine(4, "%d files", 20) +
    dataLine(5, "Bell\x07", 10) + dataLine(6, "   ", 5) + dataLine(7, "OK", 5);
const std::string translatedFile =
    "; Meldungen\r\n" + dataLine(1, "Willkommen  ", 20) + dataLine(2, "Pfad: C:\\VERZ\\", 20) +
    dataLine(3, "sag \"hallo\"", 20) + dataLine(4, "%d Dateien", 20) +
    dataLine(5,
             "Gr\x81\xE1"
             "e\x07",
             10) +
    dataLine(6, "    ", 5) + dataLine(7, "OK", 5);

struct Unit {
  std::string context;
  std::string id;
  std::string str;
  bool operator==(const Unit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Unit& unit) {
  return out << '[' << unit.context << "] \"" << unit.id << "\" -> \"" << unit.str << '"';
}

// The units as gettext's own library reads them, the header left out. Problems it reports fail
// the test. The library's error handler takes no context, so the list it fills is reached through
// a pointer set for the length of the call.
std::vector<Unit> readWithLibgettextpo(const std::string& name) {
  static std::vector<std::string>* problems = nullptr;
  std::vector<std::string> found;
  problems = &found;
  const po_xerror_handler handler{
      [](int severity, po_message_t, const char*, size_t line, size_t, int, const char* text) {
        problems->push_back(std::to_string(line) + ": " + text);
        if (severity == PO_SEVERITY_FATAL_ERROR) {
          std::abort();
        }
      },
      [](int severity, po_message_t, const char*, size_t, size_t, int, const char* text1,
         po_message_t, const char*, size_t, size_t, int, const char* text2) {
        problems->push_back(std::string(text1) + " " + text2);
        if (severity == PO_SEVERITY_FATAL_ERROR) {
          std::abort();
        }
      }};
  std::vector<Unit> units;
  po_file_t file = po_file_read(name.c_str(), &handler);
  EXPECT_NE(file, nullptr);
  if (file == nullptr) {
    return units;
  }
  po_file_check_all(file, &handler);
  po_message_iterator_t iterator = po_message_iterator(file, nullptr);
  while (po_message_t message = po_next_message(iterator)) {
    const char* context = po_message_msgctxt(message);
    if (context == nullptr && std::string(po_message_msgid(message)).empty()) {
      continue;
    }
    units.push_back(Unit{context == nullptr ? "(none)" : context, po_message_msgid(message),
                         po_message_msgstr(message)});
  }
  po_message_iterator_free(iterator);
  po_file_free(file);
  EXPECT_EQ(found, std::vector<std::string>{});
  problems = nullptr;
  return units;
}

// Runs a shell command in the current directory; its standard error goes to the named file.
int shell(const std::string& command, const std::string& errors) {
  return std::system((command + " 2>" + errors).c_str());
}

class GettextOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(std::system("command -v msgfmt >/dev/null && command -v msgmerge >/dev/null"), 0)
        << "the gettext tools are needed (Debian package gettext)";
    scratch.write("en.lng", sourceFile);
    scratch.write("de.lng", translatedFile);
    const auto run = runConvert({"export", "-r", "en.lng", "--language=de", "de.lng"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }

  ScratchDirectory scratch;
};

TEST_F(GettextOracle, MsgfmtCheckAcceptsTheExportWithoutAWord) {
  EXPECT_EQ(shell("msgfmt -c -o de.mo de.po", "msgfmt.txt"), 0);
  EXPECT_EQ(scratch.read("msgfmt.txt"), "");
}

TEST_F(GettextOracle, LibgettextpoReadsTheSameUnits) {
  const std::vector<Unit> expected{
      {"1", "Welcome  ", "Willkommen  "},
      {"2", "Path: C:\\DIR\\", "Pfad: C:\\VERZ\\"},
      {"3", "say \"hi\"", "sag \"hallo\""},
      {"4", "%d files", "%d Dateien"},
      {"5", "Bell\x07",
       "Gr\xC3\xBC\xC3\x9F"
       "e\x07"},
      {"6", "   ", "    "},
      {"7", "OK", ""},
  };
  EXPECT_EQ(readWithLibgettextpo("de.po"), expected);
}

TEST_F(GettextOracle, AFileThroughMsgmergeLosesTheFlagButNotTheLimit) {
  ASSERT_EQ(shell("msgmerge -q -o merged.po de.po de.po", "msgmerge.txt"), 0)
      << scratch.read("msgmerge.txt");
  EXPECT_NE(scratch.read("de.po").find("#, max-length:20\n"), std::string::npos);
  std::string merged = scratch.read("merged.po");
  EXPECT_EQ(merged.find("#, max-length"), std::string::npos) << merged;
  const std::string oldTranslation = "msgstr \"%d Dateien\"";
  const auto at = merged.find(oldTranslation);
  ASSERT_NE(at, std::string::npos) << merged;
  merged.replace(at, oldTranslation.size(), "msgstr \"%d Dateien insgesamt ...\"");
  scratch.write("merged.po", merged);
  const std::size_t line = static_cast<std::size_t>(
      std::count(merged.begin(), merged.begin() + static_cast<long>(at), '\n') + 1);
  const auto refused = runConvert({"import", "-r", "en.lng", "merged.po", "de.lng"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, "merged.po:" + std::to_string(line) +
                             ": error: unit 4: translation of 24 characters is longer than its "
                             "maximum length 20\nmerged.po: 1 error, 0 warnings; de.lng not "
                             "written\n");
  EXPECT_EQ(scratch.read("de.lng"), translatedFile);

  merged.replace(at, std::string("msgstr \"%d Dateien insgesamt ...\"").size(),
                 "msgstr \"%d Datei(en)\"");
  scratch.write("merged.po", merged);
  const auto accepted = runConvert({"import", "-r", "en.lng", "merged.po", "de.lng"});
  EXPECT_EQ(accepted.exitCode, 0) << accepted.err;
  EXPECT_NE(scratch.read("de.lng").find(dataLine(4, "%d Datei(en)", 20)), std::string::npos);
}

}  // namespace
}  // namespace vocabrix
