#include "editor/prompt.hpp"

#include <algorithm>

#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "console/keys.hpp"
#include "editor/editor_state.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

namespace {

void drawPrompt(EditorState& state, const Prompt& prompt, const EditLine& answer, int width) {
  const int fieldColumn = state.information.showPrompt(prompt.label, answer.window(), width);
  state.console.moveCursor(fieldColumn + answer.cursor() - answer.windowStart(), messageRow);
}

// The text in the field, padded to the limit as an edit line is, with the cursor after it.
void startAnswer(EditLine& answer, const Prompt& prompt, std::string_view text, int width) {
  std::string padded(text.substr(0, static_cast<std::size_t>(prompt.limit)));
  const int cursor = static_cast<int>(padded.size()) + 1;
  padded.resize(static_cast<std::size_t>(prompt.limit), ' ');
  answer.start(padded, prompt.limit, width);
  answer.setInsertMode(true);
  answer.moveTo(cursor);
}

bool isTypedCharacter(const KeyPress& key) {
  return !key.isExtended() && key.code >= keycode::firstCharacter;
}

// A paste's begin and end, and its control codes, are not keys of the question: a pasted line
// end never gives the answer.
bool isPastedKeyToDrop(const KeyPress& key) {
  return key.isPasteBegin() || key.isPasteEnd() || (key.pasted && !isTypedCharacter(key));
}

}  // namespace

// Esc, or an extended key whose scan code is 27, takes the question back, as it leaves the
// editor elsewhere. The offered text stands as if selected: a character typed first replaces it,
// any other key first makes it the text to edit. Pasted characters are typed; a character that
// code page 437 cannot hold rings the bell.
std::optional<std::string> askOnMessageRow(EditorState& state, const Prompt& prompt) {
  const int width = std::min(prompt.limit, messageWidth - static_cast<int>(prompt.label.size()));
  EditLine answer;
  startAnswer(answer, prompt, prompt.offered, width);
  bool offeredAsGiven = !prompt.offered.empty();

  std::optional<std::string> given;
  for (;;) {
    drawPrompt(state, prompt, answer, width);
    const KeyPress key = state.console.readKeyPress();
    if (isPastedKeyToDrop(key)) {
      continue;
    }
    if (key.isRefusedCharacter()) {
      state.console.bell();
      continue;
    }
    const std::uint8_t code = key.isExtended() ? key.scan : key.code;
    if (code == keycode::escape) {
      break;
    }
    if (!key.isExtended() && code == keycode::enter) {
      given.emplace(withoutTrailingSpaces(answer.text()));
      break;
    }
    if (isTypedCharacter(key) && !prompt.accepts(code)) {
      continue;
    }
    if (offeredAsGiven && isTypedCharacter(key)) {
      startAnswer(answer, prompt, "", width);
    }
    offeredAsGiven = false;
    applyLineKey(answer, key.isExtended(), code);
  }
  state.information.clearNotice();
  backToTheLine(state);
  return given;
}

}  // namespace vocabrix
