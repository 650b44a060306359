/*
 * Turns a language tag or a locale name into both spellings by way of one neutral form, Parts.
 * split() cuts off the modifier and the character set, sorts the remaining subtags into Parts
 * through takeSubtag(), and only then applies the modifier with takeModifier(). tagOf() and
 * localeOf() each write the finished Parts in their own order. A part that fits nowhere refuses
 * the whole code.
 */
#include "convert/language_code.hpp"

#include <array>
#include <utility>
#include <vector>

namespace vocabrix {

namespace {

// The scripts that gettext's locale names spell out as a modifier.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> scriptModifiers{{
    {"Latn", "latin"},
    {"Cyrl", "cyrillic"},
    {"Arab", "arabic"},
    {"Deva", "devanagari"},
    {"Grek", "greek"},
    {"Hebr", "hebrew"},
    {"Hans", "hans"},
    {"Hant", "hant"},
}};

bool isLetter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool isDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// An empty text fails, which is what refuses the empty subtag in "pt--BR" or "pt-" and the empty
// character set in "de.".
bool allOf(std::string_view text, bool (*test)(char)) {
  for (const char ch : text) {
    if (!test(ch)) {
      return false;
    }
  }
  return !text.empty();
}

bool isAlphanumeric(char ch) {
  return isLetter(ch) || isDigit(ch);
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') {
      ch = static_cast<char>(ch - 'A' + 'a');
    }
  }
  return out;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'a' && ch <= 'z') {
      ch = static_cast<char>(ch - 'a' + 'A');
    }
  }
  return out;
}

// Four characters count only when the first is a digit: "1996" is a variant, while "Latn" is not.
bool isVariant(std::string_view subtag) {
  return allOf(subtag, isAlphanumeric) &&
         ((subtag.size() >= 5 && subtag.size() <= 8) || (subtag.size() == 4 && isDigit(subtag[0])));
}

// Letter case is settled when a part is stored: language and variants lower, region upper, script
// capitalised. So "PT_br" and "pt-BR" give equal results.
struct Parts {
  std::string language;
  std::string script;
  std::string region;
  std::vector<std::string> variants;
};

// A modifier of a locale name: a script, a variant, or "euro", which is dropped.
bool takeModifier(std::string_view modifier, Parts& parts) {
  const std::string name = lower(modifier);
  if (name == "euro") {
    return true;
  }
  for (const auto& [script, spelled] : scriptModifiers) {
    if (name == spelled && parts.script.empty()) {
      parts.script = script;
      return true;
    }
  }
  if (!isVariant(name)) {
    return false;
  }
  parts.variants.push_back(name);
  return true;
}

// What is already filled decides what may follow: a script only before region and variants, a
// region only before variants. In "sr-Latn-RS" the four letters become the script and the two the
// region; "sr-RS-Latn" is refused, as "Latn" comes too late and is no variant.
bool takeSubtag(std::string_view subtag, Parts& parts) {
  if (subtag.size() == 4 && allOf(subtag, isLetter) && parts.script.empty() &&
      parts.region.empty() && parts.variants.empty()) {
    parts.script = upper(subtag.substr(0, 1)) + lower(subtag.substr(1));
  } else if (((subtag.size() == 2 && allOf(subtag, isLetter)) ||
              (subtag.size() == 3 && allOf(subtag, isDigit))) &&
             parts.region.empty() && parts.variants.empty()) {
    parts.region = upper(subtag);
  } else if (isVariant(subtag)) {
    parts.variants.push_back(lower(subtag));
  } else {
    return false;
  }
  return true;
}

std::optional<Parts> split(std::string_view code) {
  std::string_view modifier;
  // The modifier is cut first because it stands after the character set: in "de_DE.UTF-8@euro" the
  // set would otherwise be "UTF-8@euro" and fail the test below.
  if (const auto at = code.find('@'); at != std::string_view::npos) {
    modifier = code.substr(at + 1);
    code = code.substr(0, at);
  }
  if (const auto at = code.find('.'); at != std::string_view::npos) {
    if (!allOf(code.substr(at + 1), [](char ch) { return isAlphanumeric(ch) || ch == '-'; })) {
      return std::nullopt;
    }
    code = code.substr(0, at);
  }
  Parts parts;
  bool first = true;
  while (true) {
    const auto end = code.find_first_of("-_");
    const std::string_view subtag = code.substr(0, end);
    if (first) {
      if (subtag.size() < 2 || subtag.size() > 8 || !allOf(subtag, isLetter)) {
        return std::nullopt;
      }
      parts.language = lower(subtag);
      first = false;
    } else if (!takeSubtag(subtag, parts)) {
      return std::nullopt;
    }
    if (end == std::string_view::npos) {
      break;
    }
    code.remove_prefix(end + 1);
  }
  if (!modifier.empty() && !takeModifier(modifier, parts)) {
    return std::nullopt;
  }
  return parts;
}

// "sr_RS@latin" is held as region RS and script Latn and becomes "sr-Latn-RS": the script goes
// ahead of the region.
std::string tagOf(const Parts& parts) {
  std::string tag = parts.language;
  for (const std::string* subtag : {&parts.script, &parts.region}) {
    if (!subtag->empty()) {
      tag += '-' + *subtag;
    }
  }
  for (const std::string& variant : parts.variants) {
    tag += '-' + variant;
  }
  return tag;
}

// gettext has room for one modifier: the script, else the first variant.
std::string localeOf(const Parts& parts) {
  std::string locale = parts.language;
  if (!parts.region.empty()) {
    locale += '_' + parts.region;
  }
  std::string modifier = parts.variants.empty() ? std::string() : parts.variants.front();
  if (!parts.script.empty()) {
    // A script outside the table keeps its own code in lower case, as "armn" for Armn; a listed
    // one gets its spelled name, "latin" for Latn.
    modifier = lower(parts.script);
    for (const auto& [script, spelled] : scriptModifiers) {
      if (script == parts.script) {
        modifier = spelled;
      }
    }
  }
  if (!modifier.empty()) {
    locale += '@' + modifier;
  }
  return locale;
}

}  // namespace

std::optional<LanguageCode> parseLanguageCode(std::string_view code) {
  const std::optional<Parts> parts = split(code);
  if (!parts) {
    return std::nullopt;
  }
  return LanguageCode{tagOf(*parts), localeOf(*parts)};
}

}  // namespace vocabrix
