// Text that comes from the terminal rather than from the keyboard's codes: a bracketed paste,
// typed into the current line as characters only, and characters that code page 437 cannot
// hold, which the screen cannot show and the line cannot take.
//
// A paste never acts as keys: its line ends, tabs and other control codes are dropped, and so is
// whatever does not fit in the line; it never moves to another line, commits or leaves. The user
// is told with one bell for the paste, and with a notice on row 20 for refused characters.

#include <string>

#include "console/cp437.hpp"
#include "console/keys.hpp"
#include "editor/editor_state.hpp"

namespace vocabrix {

namespace {

// Why a character was refused: the code page lacks it, or holds it at a code below 32, which
// would act as a key (the heart of code 3 as Ctrl-C).
std::string refusalReason(char32_t character) {
  if (const auto code = unicodeToCp437(character); code && isControlCode(*code)) {
    return " is a control code in code page 437";
  }
  return " is not in code page 437";
}

void showRefusal(EditorState& state, char32_t character, int count) {
  noticeOnLine(state, refusalNotice(character, count), refusalPair);
}

// The one bell of a paste.
void ringPasteBell(EditorState& state) {
  if (!state.paste.bellRung) {
    state.paste.bellRung = true;
    state.requests.bell = true;
  }
}

void refusePastedCharacter(EditorState& state, char32_t character) {
  PasteProgress& paste = state.paste;
  if (paste.refusedCount == 0) {
    paste.firstRefused = character;
  }
  ++paste.refusedCount;
  ringPasteBell(state);
  showRefusal(state, paste.firstRefused, paste.refusedCount);
}

// A pasted character is typed as the keyboard types it while it fits: it stops fitting once a
// character of the paste has gone to the last position (the next would replace it), or when an
// insertion would push a character other than a space off the end.
void typePastedCharacter(EditorState& state, char ch) {
  PasteProgress& paste = state.paste;
  if (paste.lineFull || state.line.typingLosesCharacter()) {
    paste.lineFull = true;
    ringPasteBell(state);
    return;
  }
  paste.lineFull = state.line.type(ch).lastPositionTyped;
}

void typePastedKey(EditorState& state, const KeyPress& key) {
  if (key.isRefusedCharacter()) {
    refusePastedCharacter(state, key.refused);
  } else if (key.isExtended() || key.isControl()) {
    ringPasteBell(state);
  } else {
    typePastedCharacter(state, static_cast<char>(key.code));
  }
}

}  // namespace

std::string refusalNotice(char32_t character, int count) {
  const std::string named = codePointName(character) + refusalReason(character);
  if (count > 1) {
    return std::to_string(count) + " characters refused; " + named;
  }
  return "character " + named;
}

bool continuesPaste(const KeyPress& key) {
  return key.pasted || key.isPasteEnd();
}

// Without a line (a file without data lines) none of these keys does anything.
bool handleTextInput(EditorState& state, const KeyPress& key) {
  if (key.isPasteBegin() || key.isPasteEnd()) {
    state.paste = {};
    return true;
  }
  if (key.pasted) {
    if (!state.hasNoLines()) {
      typePastedKey(state, key);
    }
    return true;
  }
  state.paste = {};
  if (key.isRefusedCharacter()) {
    if (!state.hasNoLines()) {
      state.requests.bell = true;
      showRefusal(state, key.refused, 1);
    }
    return true;
  }
  return false;
}

}  // namespace vocabrix
