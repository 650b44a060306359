#pragma once
// The fuzz targets: each takes arbitrary bytes and either returns quietly or throws
// InvariantBroken naming what went wrong. libFuzzer runs them (fuzz_main.cpp, with clang); the
// corpus replay test runs every corpus file through each of them with the normal build, so that
// every input that once broke a target keeps being checked.
//
// The language-file targets work in the current directory: the caller makes it a scratch one.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vocabrix::fuzz {

using FuzzInput = std::span<const std::uint8_t>;

class InvariantBroken : public std::logic_error {
 public:
  explicit InvariantBroken(const std::string& what) : std::logic_error(what) {}
};

[[noreturn]] void broken(const std::string& what);

inline std::string_view asText(FuzzInput input) {
  return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// The line reader against a plain model of the line rules, on any bytes.
void fuzzLineReader(FuzzInput input);
// parseDataLine on any bytes, and the written form of what it read reading back the same.
void fuzzParseDataLine(FuzzInput input);
// Loading any file: refused with the length error, or every record within the work file's rules.
void fuzzLoadWorkFile(FuzzInput input);
// A loaded file saved without edits loads to the same records, and saving it again changes no byte.
void fuzzSaveRoundTrip(FuzzInput input);
// The compiled pair of any loadable file keeps the index rules and holds the records' texts.
void fuzzCompile(FuzzInput input);

struct FuzzTarget {
  const char* name;
  void (*run)(FuzzInput);
};

// Every target, by the name its fuzzer binary carries.
std::span<const FuzzTarget> fuzzTargets();

}  // namespace vocabrix::fuzz
