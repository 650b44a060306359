#pragma once
// Readable key scripts for the headless backend: plain characters stand for themselves (UTF-8
// letters become their code-page-437 codes) and names in braces are keys: {Enter} {Esc} {Tab}
// {Backspace} {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} {F1}..{F10}
// {Ctrl-Left} {Ctrl-Right} {Ctrl-Home} {Ctrl-End} {Ctrl-C} {Shift-F3}, a plain code as {#27}, an
// extended key by scan code as {0 27}, any control letter as {Ctrl-F} (codes 1 to 26). A
// character that code page 437 lacks is the refused character key as {Refused €}. {Paste} and
// {/Paste} are the paste's begin and end keys, and every plain key between them is marked as
// pasted: "{Paste}one{Enter}two{/Paste}". {Resize 200x60} gives the display that size when the
// script reaches it, with the resize key (queueKeys only).

#include <string_view>
#include <vector>

#include "console/keys.hpp"
#include "platform/headless_backend.hpp"

namespace vocabrix::test {

std::vector<KeyPress> parseKeys(std::string_view script);
void queueKeys(HeadlessBackend& backend, std::string_view script);

}  // namespace vocabrix::test
