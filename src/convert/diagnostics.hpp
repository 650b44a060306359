#pragma once
// The findings of one conversion, written as they are found in the GNU form of the batch
// compiler ("FILE:LINE: error: MESSAGE", "FILE:LINE: warning: MESSAGE", or "FILE: error: MESSAGE"
// for a finding about a whole file), and counted.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace vocabrix {

class Diagnostics {
 public:
  explicit Diagnostics(std::ostream& out) : out_(out) {}

  void error(std::string_view file, std::uint64_t line, const std::string& message);
  void warning(std::string_view file, std::uint64_t line, const std::string& message);
  // A finding about a whole file, without a line.
  void fileError(std::string_view file, const std::string& message);
  // A line of its own, such as the summary.
  void note(const std::string& text);

  std::uint64_t errors() const { return errors_; }
  std::uint64_t warnings() const { return warnings_; }

 private:
  std::ostream& out_;
  std::uint64_t errors_ = 0;
  std::uint64_t warnings_ = 0;
};

}  // namespace vocabrix
