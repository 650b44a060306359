/*
 * Chooses the personal word list, reads it and appends to it. The candidates come in order of
 * preference, the choice is the first that opens, and reading and appending then work on that one
 * name. A missing file reads as an empty list and is created by the first append, so the chosen
 * file need not exist yet. No state is kept between calls.
 */
#include "spell/personal_words.hpp"

#include <filesystem>
#include <system_error>

#include "base/path_names.hpp"

namespace vocabrix {

namespace {

constexpr std::size_t readBlock = 65536;

// An empty folder gives the bare name, since "/name" would point at the root.
std::string joined(std::string_view folder, std::string_view name) {
  if (folder.empty()) {
    return std::string(name);
  }
  std::string out(folder);
  if (!isSeparator(out.back())) {
    out += '/';
  }
  return out + std::string(name);
}

// Nothing when neither XDG_DATA_HOME nor HOME says where the user's data is.
std::optional<std::string> userWordsFile(const PersonalWordsPlaces& places,
                                         std::string_view language) {
  std::string dataHome;
  // A variable set to nothing counts as unset: with XDG_DATA_HOME empty and HOME=/home/u, "fr_FR"
  // gives /home/u/.local/share/vocabrix/words.fr_FR.
  if (places.xdgDataHome && !places.xdgDataHome->empty()) {
    dataHome = *places.xdgDataHome;
  } else if (places.home && !places.home->empty()) {
    dataHome = joined(*places.home, ".local/share");
  } else {
    return std::nullopt;
  }
  return joined(joined(dataHome, "vocabrix"), "words." + std::string(language));
}

std::string_view trimmed(std::string_view line) {
  // With '\r' among the blanks, lines ended by CR LF give the same words. In "  mot \r" the first
  // kept character is at 2 and the last at 4, so the length is 4 + 1 - 2 = 3.
  constexpr std::string_view blanks = " \t\r\v\f";
  const std::size_t first = line.find_first_not_of(blanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return line.substr(first, line.find_last_not_of(blanks) + 1 - first);
}

std::string readWhole(File& file) {
  std::string content;
  char buffer[readBlock];
  while (const std::size_t got = file.read(buffer, sizeof buffer)) {
    content.append(buffer, got);
  }
  return content;
}

}  // namespace

std::vector<std::string> personalWordsCandidates(const PersonalWordsPlaces& places,
                                                 std::string_view language,
                                                 std::string_view languageFile) {
  // A file named by the option is the sole candidate even when it does not exist, so no other list
  // is read or added to in its place.
  if (places.wordsOption) {
    return {*places.wordsOption};
  }
  std::vector<std::string> candidates = {joined(directoryPart(languageFile), projectWordsName)};
  if (std::optional<std::string> user = userWordsFile(places, language)) {
    candidates.push_back(std::move(*user));
  }
  return candidates;
}

std::string personalWordsFile(FileServices& files, const std::vector<std::string>& candidates) {
  for (const std::string& candidate : candidates) {
    if (files.tryOpenForReading(candidate)) {
      return candidate;
    }
  }
  // `candidates` must not be empty; personalWordsCandidates gives at least one.
  return candidates.back();
}

std::vector<std::string> readPersonalWords(FileServices& files, const std::string& fileName) {
  std::optional<File> file = files.tryOpenForReading(fileName);
  if (!file) {
    return {};
  }
  const std::string content = readWhole(*file);
  std::vector<std::string> words;
  std::string_view rest = content;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    if (const std::string_view word = trimmed(rest.substr(0, end)); !word.empty()) {
      // The word is copied because the view points into `content`, which ends with this function.
      // Order and duplicates are kept.
      words.emplace_back(word);
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return words;
}

void appendPersonalWord(FileServices& files, const std::string& fileName,
                        std::string_view utf8Word) {
  std::string line(utf8Word);
  line += '\n';
  if (files.tryOpenForReading(fileName)) {
    File file = files.openForUpdate(fileName);
    const std::uint64_t size = file.size();
    // A last line without its line end gets one first.
    if (size > 0) {
      char last = '\n';
      file.readAt(size - 1, &last, 1);
      if (last != '\n') {
        line.insert(line.begin(), '\n');
      }
    }
    // With "a\nb" in the file, adding "c" writes "\nc\n" at offset 3; the bytes already there stay
    // as they are.
    file.writeAt(size, line.data(), line.size());
    file.close();
    return;
  }
  if (const std::string_view folder = directoryPart(fileName); !folder.empty()) {
    std::error_code ignored;  // a folder that cannot be made fails the create, which says why
    std::filesystem::create_directories(hostPath(folder), ignored);
  }
  File file = files.create(fileName);
  file.write(line.data(), line.size());
  file.close();
}

}  // namespace vocabrix
