#include "driver/opening_notices.hpp"

#include <ctime>

#include "console/notice_box.hpp"

namespace vocabrix {

namespace {

// More copies than this are counted, not listed.
constexpr std::size_t listedCopies = 3;

// "2026-12-24 06:16" in local time.
std::string localDateAndTime(std::time_t when) {
  std::tm local{};
  char text[32] = "";
  if (::localtime_r(&when, &local) == nullptr ||
      std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0) {
    return "an unknown date";
  }
  return text;
}

}  // namespace

std::vector<std::string> rescueCopiesNotice(const std::string& languageFile,
                                            const std::vector<FoundRescueCopy>& copies) {
  std::vector<std::string> lines = {
      "Changes to this file were kept from a run that was cut short:"};
  for (std::size_t i = 0; i < copies.size() && i < listedCopies; ++i) {
    lines.push_back("  " + copies[i].name + "  of " + localDateAndTime(copies[i].modified));
  }
  if (copies.size() > listedCopies) {
    lines.push_back("  and " + std::to_string(copies.size() - listedCopies) + " more");
  }
  const std::string& first = copies.front().name;
  lines.emplace_back("To use them, edit that copy (vocabrix " + first + "),");
  lines.emplace_back("or rename it over " + languageFile + " once this run has ended.");
  return lines;
}

std::vector<std::string> lineFeedEndsNotice() {
  return {
      "This file has Unix line ends: each line ends in a line feed alone.",
      "A save writes every line with CR LF, the line ends the host needs.",
  };
}

// The screen shows code page 437, so the text appears here as the host shows it.
std::vector<std::string> encodingNotice(const EncodingFindings& encoding) {
  std::vector<std::string> lines;
  if (encoding.byteOrderMark) {
    lines.emplace_back("This file starts with a UTF-8 byte-order mark: the host reads its");
    lines.emplace_back("three bytes as the first characters of line 1.");
  }
  if (encoding.utf8Texts > 0) {
    const std::string texts = encoding.utf8Texts == 1
                                  ? std::string("1 text looks")
                                  : std::to_string(encoding.utf8Texts) + " texts look";
    lines.push_back(texts + " like UTF-8; the first, on line " +
                    std::to_string(encoding.firstUtf8Line) + ", shows");
    lines.push_back("  \"" + encoding.firstUtf8Text.substr(0, 30) + "\", probably \"" +
                    utf8AsCp437(encoding.firstUtf8Text).substr(0, 30) + "\".");
  }
  if (!lines.empty()) {
    lines.emplace_back("Language files are code page 437: save them in that encoding.");
  }
  return lines;
}

void showOpeningNotices(Console& console, const EditedFile& file, const EncodingFindings& encoding,
                        const std::optional<std::string>& homeDirectory) {
  if (const std::vector<FoundRescueCopy> copies = findRescueCopies(file.name(), homeDirectory);
      !copies.empty()) {
    showNoticeBox(console, rescueCopiesNotice(file.name(), copies));
  }
  if (file.hadLineFeedEnds()) {
    showNoticeBox(console, lineFeedEndsNotice());
  }
  if (const std::vector<std::string> lines = encodingNotice(encoding); !lines.empty()) {
    showNoticeBox(console, lines);
  }
}

}  // namespace vocabrix
