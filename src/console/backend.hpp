#pragma once
// The seam between the screen model and whatever shows it. A backend presents a finished grid
// and delivers keys; it never interprets colours, wrapping or scrolling (the console does).

#include "console/keys.hpp"
#include "console/screen.hpp"

namespace vocabrix {

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the screen now; called before every blocking key read.
  virtual void present(const Screen& screen) = 0;
  // Called while the program works without reading keys (every console write); a backend may
  // show the screen when enough time has passed since it last did, and may look for Ctrl-Break.
  virtual void presentIfDue(const Screen& screen) = 0;
  // Blocks until a key is there and returns it. The console presents the screen first.
  virtual KeyPress readKey() = 0;
  // True when a key is ready to be read without blocking.
  virtual bool keyWaiting() = 0;
  // True once the user has asked to break the program (Ctrl-C stands for Ctrl-Break).
  virtual bool breakRequested() = 0;
  // While set, a Ctrl-C typed at the keyboard is a key for the program to read in its turn (an
  // open question takes it as "take it back"), no break request; those typed ahead and not yet
  // read follow the setting of the moment. A break that came as a signal stays a break.
  virtual void setCtrlCAsKey(bool asKey) = 0;
  virtual void bell() = 0;
  // False for a monochrome display.
  virtual bool isColourAdapter() const = 0;
  // The size of what shows the screen, which the console's screen follows (never smaller than
  // 80x25); read at the start and after every resize key.
  virtual ScreenSize displaySize() const = 0;
  // From now on a change of the display's size comes as the resize key too, for a console whose
  // screen follows the display.
  virtual void deliverResizeKeys() {}
};

}  // namespace vocabrix
