// The editor's screen drawn from its state, whole, after every key: row 5, the page, the
// reference row, the message row, the rulers, the stored copy of the current line, the status
// line and the cursor. Nothing else draws on the editor's screen, so no colour or cursor
// position passes from one key to the next; the backend sends the terminal only the cells that
// changed.

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "console/banner.hpp"
#include "console/colour_pairs.hpp"
#include "console/console.hpp"
#include "editor/editor_state.hpp"
#include "editor/information_rows.hpp"

namespace vocabrix {

namespace {

constexpr int rulerColumn = 6;
constexpr int rulerColour = colour::yellow;  // on the black of plainPair
constexpr int labelColumns = 6;
constexpr std::string_view referenceLabel = "Ref:";

// The rulers count the text positions from column 6, position 0: the tens on the upper one,
// each number ending above its position ("1" above 10, "10" above 100), "0....5...." on the
// lower one, three positions short of the row's end.
std::string rulerTens(int length) {
  std::string ruler(static_cast<std::size_t>(length), ' ');
  for (int position = 10; position < length; position += 10) {
    const std::string tens = std::to_string(position / 10);
    ruler.replace(static_cast<std::size_t>(position) + 1 - tens.size(), tens.size(), tens);
  }
  return ruler;
}

std::string rulerUnits(int length) {
  std::string ruler(static_cast<std::size_t>(length), '.');
  for (int position = 0; position < length; position += 5) {
    ruler[static_cast<std::size_t>(position)] = position % 10 == 0 ? '0' : '5';
  }
  return ruler;
}

void clearRow(Console& console, int row, int columns) {
  console.setColours(plainPair);
  console.moveCursor(1, row);
  console.writeText(std::string(static_cast<std::size_t>(columns), ' '));
}

// Columns 1..6: cleared, then the mark and the record number from column 1, in the colours of
// an untranslated record when it is one.
void drawLineLabel(Console& console, int row, RecordNumber recordNumber, bool untranslated) {
  const LineLabel label = lineLabelFor(recordNumber);
  console.moveCursor(1, row);
  console.setColours(plainPair);
  console.writeText(std::string(labelColumns, ' '));
  console.moveCursor(1, row);
  console.setColours(untranslated ? referenceLabelPair : lineMarkPair);
  console.writeText(label.mark);
  console.setColours(untranslated ? referenceLabelPair : lineNumberPair);
  console.writeText(label.number);
}

// The text positions of a row from column 7: blank in the row's colours, then the text.
void drawRowText(Console& console, int row, int width, ColourPair blank, ColourPair text,
                 std::string_view shown) {
  console.setColours(blank);
  console.moveCursor(textColumn, row);
  console.writeText(std::string(static_cast<std::size_t>(width), ' '));
  console.setColours(text);
  console.moveCursor(textColumn, row);
  console.writeText(shown);
}

// The unknown words over a row's text, which shows `width` positions from position `from`: a
// word the window cuts is marked as far as it shows.
void drawUnknownWords(Console& console, int row, std::string_view text, int from, int width,
                      std::span<const WordSpan> words) {
  const auto first = static_cast<std::size_t>(from - 1);
  const std::size_t last = std::min(first + static_cast<std::size_t>(width), text.size());
  console.setColours(unknownWordPair);
  for (const WordSpan& word : words) {
    const std::size_t start = std::max(word.start, first);
    const std::size_t end = std::min(word.end(), last);
    if (start < end) {
      console.moveCursor(textColumn + static_cast<int>(start - first), row);
      console.writeText(text.substr(start, end - start));
    }
  }
}

// Each row of the page shows its record from the window it keeps; the current one shows the
// edit line in its band. Rows below a short page stay blank. With --spell, the unknown words of
// each row stand out.
void drawPage(EditorState& state) {
  Console& console = state.console;
  const Page& page = state.page;
  const int width = state.layout.textWidth();
  for (int index = 1; index <= state.layout.pageRows(); ++index) {
    const int row = Page::rowOf(index);
    if (index > page.count()) {
      clearRow(console, row, state.layout.columns);
      continue;
    }
    const RecordNumber record = page.first + index - 1;
    const WorkRecord& committed = page.line(index);
    drawLineLabel(console, row, record + 1, isUntranslatedRecord(state, record, committed));
    if (index == page.current) {
      const EditLine& line = state.line;
      drawRowText(console, row, width, currentBandPair, editPair, line.window());
      drawUnknownWords(console, row, line.text(), line.windowStart(),
                       line.windowEnd() - line.windowStart() + 1,
                       unknownWordsShown(state, record, line.text()));
    } else {
      const int from = page.shownFrom[static_cast<std::size_t>(index - 1)];
      drawRowText(console, row, width, pageTextPair, pageTextPair,
                  textPositions(committed.text, from, from + width - 1));
      drawUnknownWords(console, row, committed.text, from, width,
                       unknownWordsShown(state, record, committed.text));
    }
  }
}

// The reference text of the current record from column 7 with the edit line's window, after a
// label; blank past the reference's end and without a reference.
void drawReferenceRow(EditorState& state) {
  Console& console = state.console;
  const int row = state.layout.referenceRow();
  clearRow(console, row, state.layout.columns);
  ReferenceTexts* reference = state.file.reference;
  if (reference == nullptr || state.hasNoLines() || !reference->holds(state.currentRecord())) {
    return;
  }
  console.setColours(referenceLabelPair);
  console.moveCursor(1, row);
  console.writeText(referenceLabel);
  console.moveCursor(textColumn, row);
  console.setColours(referenceTextPair);
  console.writeText(referenceWindow(reference->text(state.currentRecord()),
                                    state.line.windowStart(), state.layout.textWidth()));
}

// Rows 1 to 4: the banner, centred on the width.
void drawBannerRows(EditorState& state) {
  for (int row = 1; row < informationRow; ++row) {
    clearRow(state.console, row, state.layout.columns);
  }
  drawBanner(state.console);
}

// The status line's fields from column 1, the bar across the whole width.
void drawStatusRow(EditorState& state) {
  Console& console = state.console;
  const int row = state.layout.statusRow();
  if (state.layout.columns > screenColumns) {
    console.setColours(statusPair);
    console.moveCursor(screenColumns + 1, row);
    console.writeText(std::string(static_cast<std::size_t>(state.layout.columns - screenColumns), ' '));
  }
  drawStatusLine(console, row, state.line.insertMode(), state.modifiedShown(),
                 state.hasNoLines() ? std::nullopt
                                    : std::optional<int>(state.page.currentLine().trailingCount));
}

// Returns the column of the prompt's field, when a prompt is open.
int drawMessageRowOf(EditorState& state) {
  std::optional<MessageText> message;
  std::string suggestions;
  if (state.prompt) {
    message = MessageText{state.prompt->label, noticePair, state.prompt->width,
                          state.prompt->answer.window()};
  } else if (state.spelling.open) {
    suggestions = suggestionsRow(*state.spelling.open, state.layout.messageWidth()).text;
    message = MessageText{suggestions, noticePair, std::nullopt, {}};
  } else if (state.notice) {
    message = MessageText{state.notice->text, state.notice->colours, std::nullopt, {}};
  }
  std::optional<LengthGauge> gauge;
  if (!state.hasNoLines()) {
    gauge = LengthGauge{savedLength(state), state.line.limit()};
  }
  return drawMessageRow(state.console, state.layout.messageRow(), state.layout.columns,
                        state.layout.messageWidth(), message, gauge);
}

void drawRulers(EditorState& state) {
  Console& console = state.console;
  const int length = state.layout.textWidth() - 3;
  const int rows[] = {state.layout.rulerTensRow(), state.layout.rulerUnitsRow()};
  const std::string rulers[] = {rulerTens(length), rulerUnits(length)};
  for (int i = 0; i < 2; ++i) {
    clearRow(console, rows[i], state.layout.columns);
    console.setForeground(rulerColour);
    console.moveCursor(rulerColumn, rows[i]);
    console.writeText(rulers[i]);
  }
}

// The current record's committed text, as it was when the line became current.
void drawStoredLine(EditorState& state) {
  Console& console = state.console;
  const int row = state.layout.storedLineRow();
  clearRow(console, row, state.layout.columns);
  if (state.hasNoLines()) {
    return;
  }
  console.setColours(storedLinePair);
  console.moveCursor(textColumn, row);
  console.writeText(textPositions(state.page.currentLine().text, 1, state.layout.textWidth()));
}

void placeCursor(EditorState& state, int promptField) {
  if (state.prompt) {
    const EditLine& answer = state.prompt->answer;
    state.console.moveCursor(promptField + answer.cursor() - answer.windowStart(),
                             state.layout.messageRow());
    return;
  }
  const EditLine& line = state.line;
  state.console.moveCursor(textColumn + line.cursor() - line.windowStart(),
                           state.page.currentRow());
}

}  // namespace

// The screen's last row stays empty.
void drawEditorScreen(EditorState& state) {
  Console& console = state.console;
  const PresentationHold wholeScreen(console);
  const bool hasLines = !state.hasNoLines();
  drawBannerRows(state);
  drawInformationRow(console, informationRow, state.layout.columns, state.file.name,
                     hasLines ? state.currentRecord() + 1 : 0, state.recordCount(),
                     state.file.reference != nullptr
                         ? std::optional<RecordNumber>(state.file.untranslatedCount)
                         : std::nullopt);
  drawPage(state);
  drawReferenceRow(state);
  const int promptField = drawMessageRowOf(state);
  drawRulers(state);
  drawStoredLine(state);
  drawStatusRow(state);
  clearRow(console, state.layout.rows, state.layout.columns - 1);
  console.setColours(editPair);
  placeCursor(state, promptField);
}

}  // namespace vocabrix
