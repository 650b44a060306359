// The terminal backend through a recording surface and scripted input: what reaches the
// terminal (only changed cells, colours, cursor, size handling), when it gets there, and how
// bytes and signals become keys, break requests and the end of the run.

#include "platform/terminal_backend.hpp"

#include <gtest/gtest.h>

#include <csignal>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "platform/terminal_curses.hpp"
#include "platform/terminal_painter.hpp"
#include "terminal_fakes.hpp"

namespace vocabrix {
namespace {

using test::FakeClock;
using test::RecordingSurface;
using test::ScriptedInput;
using namespace std::chrono_literals;

class TerminalBackendTest : public ::testing::Test {
 protected:
  explicit TerminalBackendTest(TerminalSize size = {25, 80}, int colours = 16) {
    auto ownedInput = std::make_unique<ScriptedInput>(clock);
    auto ownedSurface = std::make_unique<RecordingSurface>(size, colours);
    input = ownedInput.get();
    surface = ownedSurface.get();
    backend = std::make_unique<TerminalBackend>(std::move(ownedInput), std::move(ownedSurface),
                                                fallbackKeyTable(), clock.function());
  }

  // A screen with some text in a few colours and the cursor away from (1,1).
  static Screen sampleScreen() {
    Screen screen;
    const std::string text = "Choose .lng file";
    for (std::size_t i = 0; i < text.size(); ++i) {
      screen.at(static_cast<int>(i) + 26, 6) = Cell{static_cast<std::uint8_t>(text[i]), 0x07};
    }
    screen.at(9, 1) = Cell{0xC9, 0x3F};
    screen.at(11, 8) = Cell{'a', 0x0E};
    screen.at(80, 25) = Cell{'z', 0x1F};
    screen.cursorColumn = 11;
    screen.cursorRow = 8;
    return screen;
  }

  FakeClock clock;
  ScriptedInput* input = nullptr;
  RecordingSurface* surface = nullptr;
  std::unique_ptr<TerminalBackend> backend;
};

// The first present draws all 2000 cells; presenting the same screen again sends nothing at all.
TEST_F(TerminalBackendTest, SameScreenTwiceWritesNothing) {
  const Screen screen = sampleScreen();
  backend->present(screen);
  const RecordingSurface::Calls first = surface->takeCalls();
  EXPECT_EQ(first.cells, screenCellCount);
  EXPECT_EQ(first.flushes, 1);
  backend->present(screen);
  EXPECT_EQ(surface->takeCalls().total(), 0);
}

// One changed cell sends that cell only; a moved cursor sends only the cursor.
TEST_F(TerminalBackendTest, OnlyChangedCellsAreSent) {
  Screen screen = sampleScreen();
  backend->present(screen);
  surface->takeCalls();

  screen.at(40, 12) = Cell{0xB3, 0x0A};
  backend->present(screen);
  const RecordingSurface::Calls changed = surface->takeCalls();
  EXPECT_EQ(changed.cells, 1);
  EXPECT_EQ(changed.clears, 0);
  EXPECT_EQ(surface->at(11, 39).character, U'\u2502');
  EXPECT_EQ(surface->at(11, 39).style, (CellStyle{10, 0}));
  EXPECT_EQ(surface->cursorRow, 7) << "drawing a cell does not leave the cursor elsewhere";
  EXPECT_EQ(surface->cursorColumn, 10);

  screen.cursorColumn = 24;
  backend->present(screen);
  const RecordingSurface::Calls moved = surface->takeCalls();
  EXPECT_EQ(moved.cells, 0);
  EXPECT_EQ(moved.cursorMoves, 1);
  EXPECT_EQ(surface->cursorColumn, 23);
}

// After a series of incremental presents the terminal holds exactly what one full repaint of
// the last screen gives.
TEST_F(TerminalBackendTest, IncrementalPresentsEndLikeAFullRepaint) {
  Screen screen = sampleScreen();
  backend->present(screen);
  std::uint32_t seed = 12345;
  for (int step = 0; step < 200; ++step) {
    seed = seed * 1103515245u + 12345u;
    const int column = 1 + static_cast<int>((seed >> 8) % 80);
    const int row = 1 + static_cast<int>((seed >> 16) % 25);
    screen.at(column, row) =
        Cell{static_cast<std::uint8_t>(seed >> 3), static_cast<std::uint8_t>(seed >> 11)};
    screen.cursorColumn = column;
    screen.cursorRow = row;
    if (step % 7 == 0) {
      backend->present(screen);
    }
  }
  backend->present(screen);

  RecordingSurface fresh;
  ScreenPainter(fresh).paint(screen);
  EXPECT_TRUE(surface->grid() == fresh.grid());
  EXPECT_EQ(surface->cursorRow, fresh.cursorRow);
  EXPECT_EQ(surface->cursorColumn, fresh.cursorColumn);
}

// Every cell shows its code-page-437 character as Unicode; code 0 is a blank.
TEST_F(TerminalBackendTest, CellsShowTheirUnicodeCharacters) {
  Screen screen;
  for (int code = 0; code < 256; ++code) {
    screen.at(1 + code % 80, 1 + code / 80) = Cell{static_cast<std::uint8_t>(code), 0x07};
  }
  backend->present(screen);
  EXPECT_EQ(surface->at(0, 0).character, U' ');
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(surface->at(code / 80, code % 80).character,
              cp437ToUnicode(static_cast<std::uint8_t>(code)))
        << "code " << code;
  }
}

// The text-mode colours reach the terminal in its own numbering: 16 colours as they are, with 8
// the bright foregrounds as bold, without colours reverse video for coloured backgrounds; the
// blink bit is blink everywhere.
TEST(TerminalColourTest, AttributesMapToTerminalStyles) {
  struct Case {
    std::uint8_t attribute;
    CellStyle sixteen, eight, none;
  };
  const Case cases[] = {
      {0x07, {7, 0}, {7, 0}, {}},                                           // light grey on black
      {0x0E, {11, 0}, {3, 0, true}, {7, 0, true}},                          // yellow on black
      {0x3F, {15, 6}, {7, 6, true}, {7, 0, true, false, true}},             // white on cyan
      {0x1F, {15, 4}, {7, 4, true}, {7, 0, true, false, true}},             // white on blue
      {0x4E, {11, 1}, {3, 1, true}, {7, 0, true, false, true}},             // yellow on red
      {0x21, {4, 2}, {4, 2}, {7, 0, false, false, true}},                   // blue on green
      {0x06, {3, 0}, {3, 0}, {}},                                           // brown on black
      {0x8C, {9, 0, false, true}, {1, 0, true, true}, {7, 0, true, true}},  // light red blinking
      {0x78, {8, 7}, {0, 7, true}, {7, 0, true, false, true}},  // dark grey on light grey
  };
  for (const Case& c : cases) {
    EXPECT_EQ(styleForAttribute(c.attribute, 16), c.sixteen) << std::hex << int{c.attribute};
    EXPECT_EQ(styleForAttribute(c.attribute, 8), c.eight) << std::hex << int{c.attribute};
    EXPECT_EQ(styleForAttribute(c.attribute, 0), c.none) << std::hex << int{c.attribute};
  }
}

// Every foreground and background combination gets a colour pair of its own within range.
TEST(TerminalColourTest, ColourPairsAreDistinct) {
  for (int colours : {16, 8}) {
    std::set<int> pairs;
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < colours; ++foreground) {
        const int pair = colourPairNumber(foreground, background, colours);
        EXPECT_GE(pair, 0);
        EXPECT_LE(pair, colours == 16 ? 128 : 63);
        pairs.insert(pair);
      }
    }
    EXPECT_EQ(pairs.size(), static_cast<std::size_t>(colours * 8)) << colours << " colours";
  }
  EXPECT_EQ(colourPairNumber(7, 0, 8), 0) << "grey on black keeps the terminal's own colours";
}

class EightColourTerminalTest : public TerminalBackendTest {
 protected:
  EightColourTerminalTest() : TerminalBackendTest({25, 80}, 8) {}
};

// On an 8-colour terminal the yellow highlight is bold brown, and the backend says it has colour.
TEST_F(EightColourTerminalTest, BrightForegroundsAreBold) {
  backend->present(sampleScreen());
  EXPECT_EQ(surface->at(7, 10).style, (CellStyle{3, 0, true}));
  EXPECT_TRUE(backend->isColourAdapter());
}

class MonochromeTerminalTest : public TerminalBackendTest {
 protected:
  MonochromeTerminalTest() : TerminalBackendTest({25, 80}, 0) {}
};

// A terminal without colours is a monochrome display to the program.
TEST_F(MonochromeTerminalTest, IsNoColourAdapter) {
  EXPECT_FALSE(backend->isColourAdapter());
}

class SmallTerminalTest : public TerminalBackendTest {
 protected:
  SmallTerminalTest() : TerminalBackendTest({23, 120}) {}
};

// A terminal too small for the screen shows only the message, and the whole screen comes back
// once a resize makes it large enough.
TEST_F(SmallTerminalTest, TooSmallShowsAMessageUntilEnlarged) {
  const Screen screen = sampleScreen();
  backend->present(screen);
  EXPECT_EQ(surface->texts,
            std::vector<std::string>{"0,0:Vocabrix needs a terminal of at least 80x24 (now "
                                     "120x23): enlarge the window, or press Ctrl-C to end"});
  EXPECT_EQ(surface->takeCalls().cells, 0);
  backend->present(screen);
  EXPECT_EQ(surface->takeCalls().total(), 0) << "the message is not written again";

  surface->resizeTo({30, 100});
  input->event(InputEvent::Kind::resize);
  input->typed("x");
  EXPECT_EQ(backend->readKey(), KeyPress::plain('x'));
  EXPECT_EQ(surface->takeCalls().cells, screenCellCount);
  EXPECT_TRUE(surface->texts.empty());
  EXPECT_EQ(surface->at(0, 8).character, U'\u2554');
  EXPECT_EQ(surface->at(29, 99), RecordingSurface::Shown{}) << "the rest stays blank";
  EXPECT_EQ(surface->cursorRow, 7);
  EXPECT_EQ(surface->cursorColumn, 10);
}

// Any resize clears the terminal and draws every cell again.
TEST_F(TerminalBackendTest, ResizeRedrawsEverything) {
  backend->present(sampleScreen());
  surface->takeCalls();
  surface->resizeTo({40, 120});
  input->event(InputEvent::Kind::resize);
  input->typed("x");
  backend->readKey();
  const RecordingSurface::Calls calls = surface->takeCalls();
  EXPECT_EQ(calls.clears, 1);
  EXPECT_EQ(calls.cells, screenCellCount);
  EXPECT_EQ(surface->at(24, 79).character, U'z');
}

// While the program works, the screen reaches the terminal at most every 50 ms.
TEST_F(TerminalBackendTest, PresentIfDueKeepsToTheInterval) {
  Screen screen = sampleScreen();
  backend->presentIfDue(screen);
  EXPECT_EQ(surface->takeCalls().flushes, 1) << "the first write is shown at once";
  screen.at(40, 12).ch = '|';
  clock.advance(30ms);
  backend->presentIfDue(screen);
  EXPECT_EQ(surface->takeCalls().cells, 0);
  clock.advance(20ms);
  backend->presentIfDue(screen);
  EXPECT_EQ(surface->takeCalls().cells, 1);
  EXPECT_EQ(surface->at(11, 39).character, U'|');
}

// A burst of writes (a spinner step per record) reads the clock once per 256 writes, not at
// every one; the screen still reaches the terminal once the interval has passed.
TEST_F(TerminalBackendTest, ABurstOfWritesSeldomReadsTheClock) {
  Screen screen = sampleScreen();
  backend->presentIfDue(screen);
  surface->takeCalls();
  const int readsBefore = clock.reads();
  for (int write = 0; write < 1000; ++write) {
    backend->presentIfDue(screen);
  }
  EXPECT_LE(clock.reads() - readsBefore, 1000 / TerminalBackend::writesPerClockRead + 2);
  EXPECT_EQ(surface->takeCalls().cells, 0) << "nothing changed within the interval";

  screen.at(40, 12).ch = '|';
  clock.advance(60ms);
  for (int write = 0; write < TerminalBackend::writesPerClockRead; ++write) {
    backend->presentIfDue(screen);
  }
  EXPECT_EQ(surface->takeCalls().cells, 1);
  EXPECT_EQ(surface->at(11, 39).character, U'|');
}

// Ctrl-C typed while the program works is seen by presentIfDue as a break request.
TEST_F(TerminalBackendTest, CtrlCDuringWorkRequestsABreak) {
  const Screen screen = sampleScreen();
  backend->presentIfDue(screen);
  input->typed("\x03");
  EXPECT_FALSE(backend->breakRequested());
  clock.advance(10ms);
  backend->presentIfDue(screen);
  EXPECT_TRUE(backend->breakRequested());
}

// Keys typed ahead while the program works are kept for the next reads, in order.
TEST_F(TerminalBackendTest, TypeaheadDuringWorkIsKept) {
  const Screen screen = sampleScreen();
  input->typed("ab\x1b[A");
  backend->presentIfDue(screen);
  EXPECT_EQ(backend->readKey(), KeyPress::plain('a'));
  EXPECT_EQ(backend->readKey(), KeyPress::plain('b'));
  EXPECT_EQ(backend->readKey(), KeyPress::extendedKey(scancode::up));
}

// A lone Esc becomes the Esc key after a wait of 25 ms, not the curses second.
TEST_F(TerminalBackendTest, LoneEscapeWaitsTwentyFiveMilliseconds) {
  input->typed("\x1b");
  EXPECT_EQ(backend->readKey(), KeyPress::plain(keycode::escape));
  EXPECT_EQ(input->waits, (std::vector<int>{-1, 25}));
}

// A sequence split across reads is one key; an Esc at the end of a read waits only the time
// left since its bytes arrived.
TEST_F(TerminalBackendTest, SequencesSplitAcrossReadsAreOneKey) {
  input->typed("\x1b[");
  input->typed("1;5D");
  EXPECT_EQ(backend->readKey(), KeyPress::extendedKey(scancode::ctrlLeft));
  input->typed("q\x1b");
  EXPECT_EQ(backend->readKey(), KeyPress::plain('q'));
  clock.advance(10ms);
  EXPECT_EQ(backend->readKey(), KeyPress::plain(keycode::escape));
  EXPECT_EQ(input->waits.back(), 15);
}

// Ctrl-C read as a key is delivered and raises the break request.
TEST_F(TerminalBackendTest, TypedCtrlCRequestsABreak) {
  input->typed("\x03");
  EXPECT_EQ(backend->readKey(), KeyPress::plain(keycode::ctrlC));
  EXPECT_TRUE(backend->breakRequested());
}

// SIGINT reads like a typed Ctrl-C.
TEST_F(TerminalBackendTest, SigintIsABreakRequest) {
  input->event(InputEvent::Kind::interrupt);
  EXPECT_EQ(backend->readKey(), KeyPress::plain(keycode::ctrlC));
  EXPECT_TRUE(backend->breakRequested());
}

// While Ctrl-C is a key (a question is open), a typed one is read in its turn and breaks
// nothing, those typed ahead included; once it is no key again, one still waiting breaks. SIGINT
// breaks whatever the setting.
TEST_F(TerminalBackendTest, CtrlCAsAKeyIsReadInItsTurn) {
  input->typed("\x03");
  EXPECT_TRUE(backend->keyWaiting());
  EXPECT_TRUE(backend->breakRequested());
  backend->setCtrlCAsKey(true);
  EXPECT_FALSE(backend->breakRequested()) << "typed before the question opened, read in it";
  input->typed("x\x03");
  EXPECT_EQ(backend->readKey(), KeyPress::plain(keycode::ctrlC));
  EXPECT_EQ(backend->readKey(), KeyPress::plain('x'));
  EXPECT_FALSE(backend->breakRequested());
  backend->setCtrlCAsKey(false);
  EXPECT_TRUE(backend->breakRequested()) << "typed ahead of the question's end";
  EXPECT_EQ(backend->readKey(), KeyPress::plain(keycode::ctrlC));
  EXPECT_TRUE(backend->breakRequested());
}

TEST_F(TerminalBackendTest, SigintBreaksWhileCtrlCIsAKey) {
  backend->setCtrlCAsKey(true);
  input->event(InputEvent::Kind::interrupt);
  EXPECT_EQ(backend->readKey(), KeyPress::plain(keycode::ctrlC));
  EXPECT_TRUE(backend->breakRequested());
}

// SIGTERM and SIGHUP end the run with 128 plus the signal, from a key read or from work.
TEST_F(TerminalBackendTest, TerminationSignalsEndTheRun) {
  input->event(InputEvent::Kind::terminate, SIGTERM);
  try {
    backend->readKey();
    FAIL() << "a termination signal must end the key read";
  } catch (const TerminationSignal& signal) {
    EXPECT_EQ(signal.exitCode(), 143);
  }
  input->event(InputEvent::Kind::terminate, SIGHUP);
  try {
    backend->presentIfDue(sampleScreen());
    FAIL() << "a termination signal must end the work";
  } catch (const TerminationSignal& signal) {
    EXPECT_EQ(signal.exitCode(), 129);
  }
}

// keyWaiting looks for about 10 ms, reports a key without taking it, and decides a lone Esc.
TEST_F(TerminalBackendTest, KeyWaitingReportsWithoutTakingTheKey) {
  EXPECT_FALSE(backend->keyWaiting());
  EXPECT_EQ(input->waits, std::vector<int>{10});
  input->typed("k");
  EXPECT_TRUE(backend->keyWaiting());
  EXPECT_TRUE(backend->keyWaiting());
  EXPECT_EQ(backend->readKey(), KeyPress::plain('k'));
  input->typed("\x1b");
  EXPECT_TRUE(backend->keyWaiting());
  EXPECT_EQ(backend->readKey(), KeyPress::plain(keycode::escape));
}

// The bell is the BEL byte, sent to the terminal at once; no cell changes.
TEST_F(TerminalBackendTest, BellSendsBel) {
  backend->present(sampleScreen());
  surface->controlBytes.clear();
  surface->takeCalls();
  backend->bell();
  EXPECT_EQ(surface->controlBytes, "\a");
  const RecordingSurface::Calls calls = surface->takeCalls();
  EXPECT_EQ(calls.controls, 1);
  EXPECT_EQ(calls.total(), 1);
}

// Bracketed paste is on from the moment the backend takes the terminal until it is gone, also
// when an exception unwinds through it.
TEST(TerminalBackendLifetime, BracketedPasteIsOnWhileTheBackendExists) {
  FakeClock clock;
  std::string log;
  try {
    auto surface = std::make_unique<RecordingSurface>();
    surface->controlLog = &log;
    TerminalBackend backend(std::make_unique<ScriptedInput>(clock), std::move(surface),
                            fallbackKeyTable(), clock.function());
    EXPECT_EQ(log, "\x1b[?2004h");
    backend.bell();
    throw std::runtime_error("the run ends");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(log, "\x1b[?2004h\a\x1b[?2004l");
}

// A paste comes out of readKey as its begin key, its pasted keys and its end key. A pasted Ctrl-C
// is no break, and a paste whose end never comes ends after a second of silence.
TEST_F(TerminalBackendTest, PastesArriveAsPastedKeys) {
  input->typed("\x1b[200~a\x03\r\x1b[201~");
  EXPECT_EQ(backend->readKey(), KeyPress::pasteBeginKey());
  EXPECT_EQ(backend->readKey(), KeyPress::pastedKey('a'));
  EXPECT_EQ(backend->readKey(), KeyPress::pastedKey(keycode::ctrlC));
  EXPECT_EQ(backend->readKey(), KeyPress::pastedKey(keycode::enter));
  EXPECT_EQ(backend->readKey(), KeyPress::pasteEndKey());
  EXPECT_FALSE(backend->breakRequested());

  input->typed("\x1b[200~b");
  EXPECT_EQ(backend->readKey(), KeyPress::pasteBeginKey());
  EXPECT_EQ(backend->readKey(), KeyPress::pastedKey('b'));
  input->waits.clear();
  EXPECT_EQ(backend->readKey(), KeyPress::pasteEndKey());
  EXPECT_EQ(input->waits, std::vector<int>{1000});
  input->typed("\x1b");
  EXPECT_EQ(backend->readKey(), KeyPress::plain(keycode::escape)) << "typed keys again";
}

// The rows a terminal of 24 rows shows: 1 to 24 while row 25 shows nothing, 2 to 25 while it
// holds a character, a coloured blank or the cursor; a terminal of 25 rows or more shows all.
TEST(TerminalViewportTest, TwentyFourRowsShowTheRowsThatMatter) {
  struct Case {
    const char* what;
    Cell lastRowCell;
    int cursorRow;
    int firstRowOn24, firstRowOn25;
  };
  const Case cases[] = {
      {"row 25 blank", Cell{' ', 0x07}, 8, 1, 1},
      {"row 25 blank in another foreground", Cell{0, 0x0E}, 24, 1, 1},
      {"a character on row 25", Cell{'x', 0x07}, 8, 2, 1},
      {"a blue blank on row 25", Cell{' ', 0x1F}, 8, 2, 1},
      {"the cursor on row 25", Cell{' ', 0x07}, 25, 2, 1},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.at(40, 25) = c.lastRowCell;
    screen.cursorRow = c.cursorRow;
    EXPECT_EQ(firstShownRow(screen, {24, 80}), c.firstRowOn24) << c.what;
    EXPECT_EQ(firstShownRow(screen, {25, 80}), c.firstRowOn25) << c.what;
    EXPECT_EQ(firstShownRow(screen, {40, 132}), 1) << c.what;
  }
}

class TwentyFourRowTerminalTest : public TerminalBackendTest {
 protected:
  TwentyFourRowTerminalTest() : TerminalBackendTest({24, 80}) {}
};

// On 24 rows the screen's rows 1 to 24 are drawn while row 25 is blank; once something stands on
// row 25 every terminal row is drawn again one screen row further down, cursor with it, and
// back when row 25 is blank again.
TEST_F(TwentyFourRowTerminalTest, ShowsRowsOneTo24OrTwoTo25) {
  Screen screen = sampleScreen();
  screen.at(80, 25) = Cell{' ', 0x07};
  screen.at(1, 24) = Cell{'y', 0x07};
  backend->present(screen);
  EXPECT_EQ(surface->takeCalls().cells, 24 * 80);
  EXPECT_TRUE(surface->texts.empty());
  EXPECT_EQ(surface->at(0, 8).character, U'\u2554') << "row 1 on the terminal's first row";
  EXPECT_EQ(surface->at(23, 0).character, U'y');
  EXPECT_EQ(surface->cursorRow, 7);

  screen.at(80, 25) = Cell{'z', 0x1F};
  backend->present(screen);
  RecordingSurface::Calls calls = surface->takeCalls();
  EXPECT_EQ(calls.clears, 1);
  EXPECT_EQ(calls.cells, 24 * 80);
  EXPECT_EQ(surface->at(23, 79).character, U'z') << "row 25 on the terminal's last row";
  EXPECT_EQ(surface->at(22, 0).character, U'y');
  EXPECT_EQ(surface->at(0, 8).character, U' ') << "row 1 is out of view";
  EXPECT_EQ(surface->cursorRow, 6);
  EXPECT_EQ(surface->cursorColumn, 10);

  screen.at(2, 24) = Cell{'w', 0x07};
  backend->present(screen);
  calls = surface->takeCalls();
  EXPECT_EQ(calls.cells, 1) << "within one view only changed cells are sent";
  EXPECT_EQ(surface->at(22, 1).character, U'w');

  screen.at(80, 25) = Cell{' ', 0x07};
  backend->present(screen);
  EXPECT_EQ(surface->takeCalls().cells, 24 * 80);
  EXPECT_EQ(surface->at(0, 8).character, U'\u2554');
  EXPECT_EQ(surface->cursorRow, 7);
}

class NarrowTerminalTest : public TerminalBackendTest {
 protected:
  NarrowTerminalTest() : TerminalBackendTest({24, 79}) {}
};

// While the terminal is too small every key read is dropped but Ctrl-C, typed or as SIGINT;
// keys typed after it is enlarged act again. The message says how to go on, wrapped to the
// terminal's width.
TEST_F(NarrowTerminalTest, KeysButCtrlCAreDroppedUntilEnlarged) {
  backend->present(sampleScreen());
  EXPECT_EQ(surface->texts, (std::vector<std::string>{
                                "0,0:Vocabrix needs a terminal of at least 80x24 (now 79x24):",
                                "1,0:enlarge the window, or press Ctrl-C to end"}));
  input->typed("a\x1b[A\r\x1b\x1b");
  input->typed("\x1b[200~p\x1b[201~");
  surface->resizeTo({24, 80});
  input->event(InputEvent::Kind::resize);
  input->typed("b");
  EXPECT_EQ(backend->readKey(), KeyPress::plain('b'));
  EXPECT_TRUE(surface->texts.empty());
  EXPECT_EQ(surface->at(23, 79).character, U'z') << "the screen is back";

  // An Esc typed just before the terminal was enlarged, decided only by the silence after it.
  surface->resizeTo({24, 79});
  input->event(InputEvent::Kind::resize);
  EXPECT_FALSE(backend->keyWaiting());
  input->typed("\x1b");
  surface->resizeTo({24, 80});
  input->event(InputEvent::Kind::resize);
  EXPECT_FALSE(backend->keyWaiting());
  EXPECT_FALSE(backend->keyWaiting());
  EXPECT_TRUE(input->exhausted());
  input->typed("d");
  EXPECT_EQ(backend->readKey(), KeyPress::plain('d'));

  surface->resizeTo({10, 30});
  input->event(InputEvent::Kind::resize);
  input->typed("c\x03");
  EXPECT_EQ(backend->readKey(), KeyPress::plain(keycode::ctrlC));
  EXPECT_EQ(surface->texts,
            (std::vector<std::string>{"0,0:Vocabrix needs a terminal of",
                                      "1,0:at least 80x24 (now 30x10):",
                                      "2,0:enlarge the window, or press", "3,0:Ctrl-C to end"}));
  EXPECT_TRUE(backend->breakRequested());
  input->event(InputEvent::Kind::interrupt);
  EXPECT_EQ(backend->readKey(), KeyPress::plain(keycode::ctrlC));
}

// Through the console, a typed Ctrl-C ends the run with 255 after "^C" at the cursor, and the
// terminal is shown that last screen.
TEST_F(TerminalBackendTest, CtrlCThroughTheConsoleEndsWithBreak) {
  Console console(*backend);
  console.writeText("abc");
  input->typed("\x03");
  try {
    console.readKey();
    FAIL() << "Ctrl-C must end the run";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode(), 255);
  }
  EXPECT_EQ(surface->at(0, 3).character, U'^');
  EXPECT_EQ(surface->at(0, 4).character, U'C');
}

}  // namespace
}  // namespace vocabrix
