#pragma once
// The named colour pairs of the program: each sets foreground and background together.

namespace vocabrix {

struct ColourPair {
  int foreground;
  int background;
};

inline constexpr ColourPair plainPair{7, 0};         // normal screen, clearing
inline constexpr ColourPair editPair{15, 10};        // line being edited (background shows green)
inline constexpr ColourPair pageTextPair{10, 15};    // other page lines (background shows grey)
inline constexpr ColourPair currentBandPair{15, 3};  // band of the current line
inline constexpr ColourPair storedLinePair{15, 12};  // row 23 copy of the line (shows red)
inline constexpr ColourPair statusPair{15, 9};       // status line (shows blue)
inline constexpr ColourPair lineMarkPair{9, 0};      // line mark "L"
inline constexpr ColourPair lineNumberPair{15, 0};   // line number
inline constexpr ColourPair panelPair{15, 1};        // notice box, help texts
inline constexpr ColourPair keyLabelPair{14, 1};     // help key labels

}  // namespace vocabrix
