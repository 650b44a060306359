/*
 * Builds the two texts that the editor prints about itself without opening its screen, and the
 * description through which requests other than a normal run are answered. The entry passes
 * editorProgram to answerRequest and returns before it chooses a backend, so these answers need no
 * terminal. The help is fixed prose around a key list fetched from the editor's key table on each
 * call. Nothing here keeps state between calls.
 */
#include "driver/information.hpp"

#include "base/version.hpp"
#include "editor/key_table.hpp"

namespace vocabrix {

namespace {

// The help's exit status table writes this code and the one below as plain digits, 1 and 74, so a
// change here needs the same change in that text.
constexpr int usageExitCode = 1;
// EX_IOERR of the BSD exit codes, apart from the program's own codes and the DOS error numbers.
constexpr int informationWriteErrorExitCode = 74;

}  // namespace

// The help goes in as the function itself, not as its result, so building this object does not
// build the text. The extern declaration in the header gives the object external linkage; a const
// at namespace scope would otherwise be private to this source, and the entry could not link to
// it.
const ProgramDescription editorProgram{"vocabrix", programHelpText, usageExitCode,
                                       informationWriteErrorExitCode};

// Joins three pieces: the prose up to "Keys of the editor:", the result of keyListText(), and the
// rest. The second raw string starts with words and no line break, so the key list has to end its
// own last line, or "The questions on leaving" would run on behind the last key.
std::string programHelpText() {
  // In a raw string every space and line break is printed as it stands, so the text keeps to
  // column 1 whatever the indentation of the code. A closing parenthesis directly followed by a
  // double quote would end the string early; the wording has to avoid that pair. The exit codes
  // listed near the end repeat values set in the code: 70 and 255 are constants of the entry, and
  // 129 and 143 are 128 plus the signal numbers 1 and 15.
  return R"(Usage: vocabrix [--reference=FILE] [FILE | DIRECTORY/ | 'PATTERN']
  or:  vocabrix --spell=LANG [--words=FILE] [--reference=FILE] [FILE | ...]
  or:  vocabrix /?
  or:  vocabrix --help | --version
Edit the message texts of a language file (.lng) in a full-screen editor, then
save it and compile it into its string file (.cpl) and index file (.idx).

  vocabrix               choose among the .lng files of the current directory
  vocabrix lang/         choose among the .lng files of the directory lang
                         (the backslash of 'lang\' works too, quoted)
  vocabrix 'lang/*.lng'  choose among the matches of a pattern ("*" and "?",
                         case ignored); quoted, so that the shell leaves it
  vocabrix texts.lng     edit that file (any name with a full stop)
  vocabrix texts         edit the file texts if it exists, otherwise choose
                         in the directory texts
  vocabrix /?            show the usage screen
  -r, --reference=FILE   show the texts of FILE, the same language file in the
                         source language, beside those edited (matched by
                         position) for every file edited in the run
      --classic          keep the 80x25 screen at the top-left of a larger
                         terminal (VOCABRIX_LAYOUT=classic does the same)
      --spell=LANG       check the spelling with the Hunspell dictionary LANG
                         (fr_FR, en_US, ...; also VOCABRIX_SPELL=LANG), found
                         in $DICPATH or the system's folders
                         (/usr/share/hunspell, /usr/share/myspell, ...); a
                         missing one is exit status 2, before the screen opens;
                         unknown words are drawn yellow on red, F7 goes to them
      --words=FILE       with spelling, the personal word list (UTF-8, one
                         word a line) instead of vocabrix.words beside the
                         file or $XDG_DATA_HOME/vocabrix/words.LANG
      --help             show this help and exit
      --version          show the version and exit
Two or more words besides the options show the usage screen. Long options may
be shortened ("--ref"); "--" ends the options, for a name that starts with "-".

To translate, copy the source file and edit the copy with the source beside it:
  cp english.lng french.lng && vocabrix --reference=english.lng french.lng
Row 19 shows the current line's source text, row 5 counts the untranslated
lines (text still the source's), whose labels stand out in magenta.

Keys of the selection box: the arrows, Home and End move the highlight, Enter
edits the file, Esc ends the program.
Keys of the editor:
)" + keyListText() + R"(The questions on leaving take Enter, y or Y for yes, n or N for no.

Row 5 names the file and the current record ("record 17 of 230"); row 20 shows
the text's length when saved against its maximum ("18/40") and notices.
A paste is typed into the current line as characters only: its line ends,
tabs and what does not fit are dropped, with one bell. The bell also rings for
a character that code page 437 cannot hold (row 20 names it), and for one
pushed off a full line or typed on a line whose maximum is 0.

The terminal must be at least 80 columns wide and 24 rows high. On a larger one
the page has 12 lines fewer than the terminal has rows (13 on 25 rows) and the
text window is the width less 6 columns; the screen is laid out again when the
terminal is resized.
If a run is cut short (hang-up, Ctrl-C, an error), your changes are saved in
NAME.save beside the file (NAME.save.1, .2 ... when that exists; else in the
current directory, then in $XDG_STATE_HOME/vocabrix/), and a line on standard
error names it; the next opening offers U (use the newest copy), D (delete
them) or Enter (keep them). A file another program changed asks O (overwrite)
or K (keep theirs, yours to NAME.save); a read-only file saves to NAME.save.
A notice at opening names texts that look like UTF-8 and a UTF-8 byte-order
mark: language files are code page 437.

Exit status:
  0         normal end
  1         the usage screen was shown, or an option was wrong (said on
            standard error)
  2         nothing matches the search, the file cannot be opened, or the
            spelling's dictionary is missing
  69        standard input or output is not a terminal (nothing is loaded)
  70        an internal error
  74        this help or the version could not be written
  75        another Vocabrix is editing in this directory (nothing was changed)
  129, 143  ended by SIGHUP, by SIGTERM
  255       a text longer than its maximum length, or Ctrl-C
  other     a failed file operation, as its DOS error number (2 file not found,
            3 path not found, 5 access denied, 100 disk read error, 101 disk
            write error, ...), with the system's reason on the next line

The batch compiler is vocabrix-compile, the exchange with translation tools
vocabrix-convert; the manual pages are vocabrix(1), vocabrix-compile(1) and
vocabrix-convert(1).
)";
}

// editorProgram carries the program's name as a string of its own and does not refer to this
// function, so a new name has to be entered in both places.
std::string programVersionText() {
  return versionText("vocabrix");
}

}  // namespace vocabrix
