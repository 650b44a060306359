#pragma once

namespace vocabrix {

class Console;

// The full-screen key summary on two pages (Pg Dn and Pg Up turn them): waits for Esc, then puts
// every cell back as it was. Leaves the
// colours at white on blue and the cursor where its last write left it.
void showHelp(Console& console);

}  // namespace vocabrix
