// The key table: no key answered by two rows, each row on its help page, and the manual page's
// key list naming the table's rows in the table's order.

#include "editor/key_table.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "platform/headless_backend.hpp"
#include "support/key_script.hpp"
#include "support/screen_text.hpp"

namespace vocabrix::test {
namespace {

// The names of the editor's key list in the manual page: the bold line after each ".TP" from
// "In the editor" to the next section.
std::vector<std::string> manualPageKeyNames() {
  const char* source = std::getenv("VOCABRIX_SOURCE_DIR");
  EXPECT_NE(source, nullptr) << "VOCABRIX_SOURCE_DIR names the source tree";
  std::ifstream page(std::string(source == nullptr ? "." : source) + "/man/vocabrix.1");
  EXPECT_TRUE(page.good());
  std::vector<std::string> names;
  bool inList = false;
  bool afterTp = false;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with("In the editor")) {
      inList = true;
    } else if (inList && line.starts_with(".SH")) {
      break;
    } else if (inList && line.starts_with(".TP")) {
      afterTp = true;
    } else if (afterTp && line.starts_with(".B ")) {
      names.push_back(line.substr(3));
      afterTp = false;
    }
  }
  return names;
}

TEST(KeyTable, ManualPageListsTheTableRowsInOrder) {
  std::vector<std::string> tableNames;
  for (const EditorKey& row : editorKeys()) {
    tableNames.emplace_back(row.name);
  }
  EXPECT_EQ(manualPageKeyNames(), tableNames);
}

// Every key press of the table finds its own row, so no row hides another's key.
TEST(KeyTable, EachKeyBelongsToOneRow) {
  for (const EditorKey& row : editorKeys()) {
    for (const KeyPress& key : row.presses()) {
      EXPECT_EQ(editorKeyFor(key), &row) << row.name << ": " << key;
    }
    EXPECT_TRUE(row.handler == nullptr || row.lineOperation == nullptr) << row.name;
  }
}

// Each row is on its page of the help screen, label in yellow and description in white, one a
// row from row 8, in the table's order.
TEST(KeyTable, HelpPagesShowTheRows) {
  for (const int pageNumber : {1, 2}) {
    HeadlessBackend backend;
    Console console(backend);
    queueKeys(backend, pageNumber == 2 ? "{PgDn}" : "");
    EXPECT_THROW(showHelp(console, editorHelpPages()), KeyScriptExhausted);
    int row = 8;
    for (const EditorKey& key : editorKeys()) {
      if (key.helpPage != pageNumber) {
        continue;
      }
      const std::string label =
          std::string(pageNumber == 1 ? key.firstPageLabel : key.name) + ":";
      const std::string expected = label + " " + std::string(key.description);
      EXPECT_EQ(rowBytes(console.screen(), row, 2, 1 + static_cast<int>(expected.size())),
                expected)
          << "page " << pageNumber;
      EXPECT_EQ(foregroundRow(console.screen(), row).substr(1, label.size()),
                std::string(label.size(), 'E'))
          << key.name;
      ++row;
    }
  }
}

}  // namespace
}  // namespace vocabrix::test
