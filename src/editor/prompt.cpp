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

bool isTypedCharacter(const KeyCode& key) {
  return !key.extended && key.code >= keycode::firstCharacter;
}

}  // namespace

// Esc, or an extended key whose scan code is 27, takes the question back, as it leaves the
// editor elsewhere. The offered text stands as if selected: a character typed first replaces it,
// any other key first makes it the text to edit.
std::optional<std::string> askOnMessageRow(EditorState& state, const Prompt& prompt) {
  const int width = std::min(prompt.limit, messageWidth - static_cast<int>(prompt.label.size()));
  EditLine answer;
  startAnswer(answer, prompt, prompt.offered, width);
  bool offeredAsGiven = !prompt.offered.empty();

  std::optional<std::string> given;
  for (;;) {
    drawPrompt(state, prompt, answer, width);
    const KeyCode key = readKeyCode(state.console);
    if (key.code == keycode::escape) {
      break;
    }
    if (!key.extended && key.code == keycode::enter) {
      given.emplace(withoutTrailingSpaces(answer.text()));
      break;
    }
    if (isTypedCharacter(key) && !prompt.accepts(key.code)) {
      continue;
    }
    if (offeredAsGiven && isTypedCharacter(key)) {
      startAnswer(answer, prompt, "", width);
    }
    offeredAsGiven = false;
    applyLineKey(answer, key.extended, key.code);
  }
  state.information.clearNotice();
  state.console.setColours(editPair);
  placeCursor(state);
  return given;
}

}  // namespace vocabrix
