// What the editor hands on when a run is cut short while it runs: whether the user's version
// differs from the file, and the page as Esc would store it, the current line in it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.hpp"
#include "editor_fixture.hpp"
#include "support/key_script.hpp"

namespace vocabrix::test {
namespace {

std::vector<std::string> textsOf(const HeldRecords& held) {
  std::vector<std::string> texts;
  for (const WorkRecord& record : held.records) {
    texts.push_back(record.text);
  }
  return texts;
}

// Runs the editor until the key script runs out and returns what it handed on.
UnstoredEdits cutShortAfter(EditorSession& session, std::string_view keys) {
  queueKeys(session.backend, keys);
  UnstoredEdits unstored;
  EXPECT_THROW(runEditor(session.console, *session.workFile, EditorSettings{"demo.lng"}, unstored), KeyScriptExhausted);
  return unstored;
}

// The page comes whole, each line as Esc would store it; it counts as changed when a changed
// line was committed, a ";@same" mark set or cleared, or the current line's text differs from
// its committed one, and not when the current line breaks the trailing-space rule (Esc would
// not store it).
TEST(UnstoredEdits, PageAsEscWouldStoreIt) {
  const struct {
    const char* keys;
    bool changed;
    std::vector<std::string> texts;
  } cases[] = {
      {"", false, {"Hello     ", "next      ", "last      "}},
      {"{Down}{Ins}x{Backspace}", false, {"Hello     ", "next      ", "last      "}},
      {"{Down}{End}!", true, {"Hello     ", "next     !", "last      "}},
      {"{Down}{End}!{Enter}", true, {"Hello     ", "next     !", "last      "}},
      {"{Down}{End}!{Enter}{Up}x", true, {"Hello     ", "xext     !", "last      "}},
      {"{End}!", false, {"Hello     ", "next      ", "last      "}},
      {"{Down}{Ctrl-T}", true, {"Hello     ", "next      ", "last      "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorSession session;
    session.writeRecords(
        {loadedRecord("Hello ", 10), loadedRecord("next", 10), loadedRecord("last", 10)});
    const UnstoredEdits unstored = cutShortAfter(session, c.keys);
    EXPECT_EQ(unstored.changed, c.changed);
    EXPECT_EQ(unstored.page.first, 0);
    EXPECT_EQ(textsOf(unstored.page), c.texts);
  }
}

// The page shown is the one handed on, from its first record.
TEST(UnstoredEdits, LaterPageFromItsFirstRecord) {
  EditorSession session;
  session.writeRecords(numberedRecords(30, 8));
  const UnstoredEdits unstored = cutShortAfter(session, "{PgDn}{Down}{End}?");
  EXPECT_TRUE(unstored.changed);
  EXPECT_EQ(unstored.page.first, 13);
  ASSERT_EQ(unstored.page.records.size(), 13u);
  EXPECT_EQ(unstored.page.records[1].text, "Text 15?");
  EXPECT_EQ(unstored.page.find(14), &unstored.page.records[1]);
  EXPECT_EQ(unstored.page.find(26), nullptr);
}

// Fails every read of the work file after the first.
class LaterReadsFail : public FaultHook {
 public:
  int injectedErrno(FileOperation operation, const std::string& name) override {
    return operation == FileOperation::read && name == workFileName && ++reads_ > 1 ? EIO : 0;
  }

 private:
  int reads_ = 0;
};

// A page that fails while it is read holds nothing the work file lacks: none is handed on, and
// a line committed before is still counted.
TEST(UnstoredEdits, NoHalfReadPage) {
  EditorSession session;
  session.writeRecords(numberedRecords(3000, 8));
  LaterReadsFail fault;
  session.files.setFaultHook(&fault);
  queueKeys(session.backend, "{End}!{Enter}{Ctrl-End}");
  UnstoredEdits unstored;
  EXPECT_THROW(runEditor(session.console, *session.workFile, EditorSettings{"demo.lng"}, unstored), RuntimeError);
  EXPECT_TRUE(unstored.changed);
  EXPECT_TRUE(unstored.page.records.empty());
  session.files.setFaultHook(nullptr);
}

}  // namespace
}  // namespace vocabrix::test
