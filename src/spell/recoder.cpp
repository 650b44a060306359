/*
 * Opens an iconv descriptor, converts whole texts with it and closes it; every conversion first
 * goes back to the initial state, so a failed one leaves nothing behind for the next.
 */
#include "spell/recoder.hpp"

#include <iconv.h>

#include "base/program_exit.hpp"
#include "spell/dictionary.hpp"

namespace vocabrix {

namespace {

iconv_t handle(void* descriptor) {
  return static_cast<iconv_t>(descriptor);
}

const iconv_t failedOpen = reinterpret_cast<iconv_t>(-1);

}  // namespace

Recoder::Recoder(const std::string& from, const std::string& to)
    : descriptor_(iconv_open(to.c_str(), from.c_str())) {
  // iconv_open reports failure as -1, not null. Throwing here keeps the destructor from running,
  // so iconv_close never gets that value.
  if (handle(descriptor_) == failedOpen) {
    throw ExitWithMessage(missingDictionaryExitCode,
                          "no conversion from " + from + " to " + to + " on this system");
  }
}

Recoder::~Recoder() {
  iconv_close(handle(descriptor_));
}

std::optional<std::string> Recoder::convert(std::string_view text) {
  iconv(handle(descriptor_), nullptr, nullptr, nullptr, nullptr);
  // No character of the sources takes more than four bytes in any target.
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* at = out.data();
  std::size_t outLeft = out.size();
  // The second call writes the closing sequence a stateful encoding may need. If either fails, the
  // partial output is dropped.
  if (iconv(handle(descriptor_), &in, &inLeft, &at, &outLeft) == static_cast<std::size_t>(-1) ||
      iconv(handle(descriptor_), nullptr, nullptr, &at, &outLeft) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  // "é" from CP437 to UTF-8 reserves 8 bytes, leaves 6 and keeps 2.
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace vocabrix
