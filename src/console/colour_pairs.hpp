#pragma once
// The text-mode colours by name, and the named colour pairs of the program: each pair sets
// foreground and background together.

namespace vocabrix {

// The 16 colours of the text screen. A background acts as the colour minus 8 from lightBlue on
// (lightGreen shows green); a foreground plus `blink` blinks.
namespace colour {
inline constexpr int black = 0;
inline constexpr int blue = 1;
inline constexpr int green = 2;
inline constexpr int cyan = 3;
inline constexpr int red = 4;
inline constexpr int magenta = 5;
inline constexpr int brown = 6;
inline constexpr int lightGrey = 7;
inline constexpr int darkGrey = 8;
inline constexpr int lightBlue = 9;
inline constexpr int lightGreen = 10;
inline constexpr int lightCyan = 11;
inline constexpr int lightRed = 12;
inline constexpr int lightMagenta = 13;
inline constexpr int yellow = 14;
inline constexpr int white = 15;
inline constexpr int blink = 128;
}  // namespace colour

struct ColourPair {
  int foreground;
  int background;
};

// Normal screen, clearing.
inline constexpr ColourPair plainPair{colour::lightGrey, colour::black};
// The line being edited; the background shows green.
inline constexpr ColourPair editPair{colour::white, colour::lightGreen};
// The other page lines; the background shows light grey.
inline constexpr ColourPair pageTextPair{colour::lightGreen, colour::white};
// The band of the current line.
inline constexpr ColourPair currentBandPair{colour::white, colour::cyan};
// Row 23's copy of the line; the background shows red.
inline constexpr ColourPair storedLinePair{colour::white, colour::lightRed};
// The status line; the background shows blue.
inline constexpr ColourPair statusPair{colour::white, colour::lightBlue};
// The line mark "L" and the line number.
inline constexpr ColourPair lineMarkPair{colour::lightBlue, colour::black};
inline constexpr ColourPair lineNumberPair{colour::white, colour::black};
// The notice box and the help texts, and the help's key labels.
inline constexpr ColourPair panelPair{colour::white, colour::blue};
inline constexpr ColourPair keyLabelPair{colour::yellow, colour::blue};
// The reference text on row 19; the label of row 19 and of every untranslated record on the
// page, whose text still reads as the reference's.
inline constexpr ColourPair referenceTextPair{colour::white, colour::magenta};
inline constexpr ColourPair referenceLabelPair{colour::lightMagenta, colour::black};
// A word the spelling's dictionary does not know (--spell), on a page row and on the edit line
// alike: its own background keeps it readable on either.
inline constexpr ColourPair unknownWordPair{colour::yellow, colour::red};

}  // namespace vocabrix
