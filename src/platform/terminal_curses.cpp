#include "platform/terminal_curses.hpp"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Functions rather than macros: the surface's own clear() and friends share their names.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace vocabrix {

namespace {

constexpr int fullColourPairs = 1 + 8 * 16;
constexpr int greyOnBlackIndex = 7;  // foreground 7, background 0 in the 8-colour numbering

// Key bytes are decoded as UTF-8 and cells drawn as Unicode, so the character type must be
// UTF-8; a locale that is not gets the C one with UTF-8 characters.
void useUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

std::string terminalName() {
  const char* name = std::getenv("TERM");
  return name != nullptr && *name != '\0' ? name : "unknown";
}

attr_t attributesOf(const CellStyle& style) {
  attr_t attributes = A_NORMAL;
  if (style.bold) {
    attributes |= A_BOLD;
  }
  if (style.blink) {
    attributes |= A_BLINK;
  }
  if (style.reverse) {
    attributes |= A_REVERSE;
  }
  return attributes;
}

}  // namespace

int colourPairNumber(int foreground, int background, int colourCount) {
  if (colourCount >= 16) {
    return 1 + background * 16 + foreground;
  }
  if (colourCount >= 8) {
    // Pair 0 cannot be set: grey on black takes it, black on black takes grey's place.
    const int index = background * 8 + foreground;
    return index == greyOnBlackIndex ? 0 : index == 0 ? greyOnBlackIndex : index;
  }
  return 0;
}

CursesSurface::CursesSurface() {
  useUtf8Characters();
  use_tioctl(TRUE);
  session_ = newterm(nullptr, stdout, stdin);
  if (session_ == nullptr) {
    throw TerminalUnavailable("the terminal type \"" + terminalName() + "\" is unknown");
  }
  if (cursor_address == nullptr) {
    endwin();
    delscreen(session_);
    throw TerminalUnavailable("the terminal type \"" + terminalName() +
                              "\" cannot place the cursor");
  }
  raw();
  noecho();
  nonl();
  // Curses must not look at the input: the backend reads it, and a refresh cut short by
  // typeahead would leave the screen half drawn.
  typeahead(-1);
  intrflush(stdscr, FALSE);
  curs_set(1);
  setUpColours();
}

CursesSurface::~CursesSurface() {
  endwin();
  delscreen(session_);
}

void CursesSurface::setUpColours() {
  if (!has_colors() || start_color() != OK) {
    return;
  }
  if (COLORS >= 16 && COLOR_PAIRS >= fullColourPairs) {
    colourCount_ = 16;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    colourCount_ = 8;
  } else {
    return;
  }
  const int foregrounds = colourCount_;
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      const int pair = colourPairNumber(foreground, background, colourCount_);
      if (pair != 0) {
        init_pair(static_cast<short>(pair), static_cast<short>(foreground),
                  static_cast<short>(background));
      }
    }
  }
}

TerminalSize CursesSurface::size() const {
  return TerminalSize{getmaxy(stdscr), getmaxx(stdscr)};
}

void CursesSurface::updateSize() {
  winsize window{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 && window.ws_col > 0) {
    resizeterm(window.ws_row, window.ws_col);
  }
}

void CursesSurface::clear() {
  attrset(A_NORMAL);
  ::clear();
}

void CursesSurface::putCell(int row, int column, char32_t character, const CellStyle& style) {
  const wchar_t text[2] = {static_cast<wchar_t>(character), L'\0'};
  const int pair = colourPairNumber(style.foreground, style.background, colourCount_);
  cchar_t cell{};
  setcchar(&cell, text, attributesOf(style), static_cast<short>(pair), nullptr);
  // Writing the bottom-right cell reports an error (the cursor cannot move on) but draws it.
  mvadd_wch(row, column, &cell);
}

void CursesSurface::putText(int row, int column, std::string_view text) {
  attrset(A_NORMAL);
  const int room = getmaxx(stdscr) - column;
  if (room > 0) {
    mvaddnstr(row, column, text.data(), std::min(room, static_cast<int>(text.size())));
  }
}

void CursesSurface::placeCursor(int row, int column) {
  move(row, column);
}

void CursesSurface::flush() {
  refresh();
}

// Curses sends its output at every refresh and holds none between two, so bytes written to the
// terminal directly come after everything drawn before them. A terminal that has gone away
// (hang-up) gets nothing: the error is ignored.
void CursesSurface::sendControl(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::optional<std::string> cursesCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
    return std::nullopt;
  }
  return std::string(value);
}

}  // namespace vocabrix
