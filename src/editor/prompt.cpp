// A one-line question on row 20, in the place of the notices: "Find: " or "Go to record: "
// followed by an answer typed and edited with the line-editing keys of the key table (in insert
// mode), Enter to give it, Esc or Ctrl-C to take the question back. While it is open it has the
// keyboard; the screen draws it from the state as it draws everything else.

#include <algorithm>

#include "console/keys.hpp"
#include "editor/editor_state.hpp"
#include "langfile/line_syntax.hpp"

namespace vocabrix {

namespace {

// The text in the field, padded to the limit as an edit line is, with the cursor after it.
void startAnswer(OpenPrompt& prompt, std::string_view text) {
  std::string padded(text.substr(0, static_cast<std::size_t>(prompt.limit)));
  const int cursor = static_cast<int>(padded.size()) + 1;
  padded.resize(static_cast<std::size_t>(prompt.limit), ' ');
  prompt.answer.start(padded, prompt.limit, prompt.width);
  prompt.answer.setInsertMode(true);
  prompt.answer.moveTo(cursor);
}

bool isTypedCharacter(const KeyPress& key) {
  return !key.isExtended() && key.code >= keycode::firstCharacter;
}

// A paste's begin and end, and its control codes, are not keys of the question: a pasted line
// end never gives the answer.
bool isPastedKeyToDrop(const KeyPress& key) {
  return key.isPasteBegin() || key.isPasteEnd() || (key.pasted && !isTypedCharacter(key));
}

// Row 20 is cleared and the current line, which the question left as it was, has the keyboard
// again.
void closePrompt(EditorState& state) {
  state.prompt.reset();
  state.notice.reset();
}

}  // namespace

void openPrompt(EditorState& state, PromptPurpose purpose, std::string_view label,
                std::string_view offered, int limit, bool (*accepts)(std::uint8_t)) {
  OpenPrompt& prompt = state.prompt.emplace();
  prompt.purpose = purpose;
  prompt.label = label;
  prompt.limit = limit;
  prompt.accepts = accepts;
  prompt.width = std::min(limit, state.layout.messageWidth() - static_cast<int>(label.size()));
  startAnswer(prompt, offered);
  prompt.offeredAsGiven = !offered.empty();
}

// Esc, or an extended key whose scan code is 27, takes the question back, as it leaves the
// editor elsewhere; so does Ctrl-C, which the console gives the question as a key while it is
// open (runKeyLoop), as other terminal editors take a question back. The offered text stands as if
// selected: a character typed first replaces it, any other key first makes it the text to edit.
// Pasted characters are typed; a character that code page 437 cannot hold rings the bell. The
// answer is given without the spaces after it.
void promptKey(EditorState& state, const KeyPress& key) {
  OpenPrompt& prompt = *state.prompt;
  if (isPastedKeyToDrop(key)) {
    return;
  }
  if (key.isRefusedCharacter()) {
    state.requests.bell = true;
    return;
  }
  const std::uint8_t code = key.isExtended() ? key.scan : key.code;
  if (code == keycode::escape || key == KeyPress::plain(keycode::ctrlC)) {
    closePrompt(state);
    return;
  }
  if (!key.isExtended() && code == keycode::enter) {
    const PromptPurpose purpose = prompt.purpose;
    const std::string answer(withoutTrailingSpaces(prompt.answer.text()));
    closePrompt(state);
    promptAnswered(state, purpose, answer);
    return;
  }
  if (isTypedCharacter(key) && !prompt.accepts(code)) {
    return;
  }
  if (prompt.offeredAsGiven && isTypedCharacter(key)) {
    startAnswer(prompt, "");
  }
  prompt.offeredAsGiven = false;
  applyLineKey(prompt.answer, KeyPress{key.code, key.scan});
}

}  // namespace vocabrix
