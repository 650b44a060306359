#pragma once
// The writer of XLIFF 1.2 files, in UTF-8 and without a DOCTYPE: one <file> whose <body> holds a
// <trans-unit> per data line,
//   <trans-unit id="17" resname="17" maxwidth="20" size-unit="char" xml:space="preserve"
//               approved="yes">
//     <source>Welcome  </source>
//     <target state="translated">Willkommen  </target>
//     <note from="developer">; each comment line before the data line in the reference file</note>
//   </trans-unit>
// with approved="yes" and the target only for a translated line: tools that read a target
// without approved="yes" as needing review (Translate Toolkit, and Weblate with it) take it as
// done. A line marked as right as the source has its text as target, in the state "final". XML 1.0 allows no control character but the tab
// and the line feed (a carriage return cannot stand in a text); a text with another one cannot
// be written.

#include <string>
#include <string_view>

#include "convert/exchange_writer.hpp"
#include "output/block_writer.hpp"

namespace vocabrix {

inline constexpr std::string_view xliffNamespace = "urn:oasis:names:tc:xliff:document:1.2";

class XliffWriter : public ExchangeWriter {
 public:
  explicit XliffWriter(BlockWriter& out) : out_(out) {}

  std::optional<unsigned char> unwritableByte(std::string_view text) const override;
  void writeHeader(const ExportHeader& header) override;
  void writeEntry(const ExportEntry& entry) override;
  void writeEnd() override;

 private:
  BlockWriter& out_;
  std::string entry_;  // the unit being built, its storage reused
};

}  // namespace vocabrix
