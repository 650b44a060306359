// The key decoder turns terminal bytes into the program's key codes: known sequences, cut-off
// sequences that wait for more, the lone Esc after silence, UTF-8 letters and unknown sequences.

#include "platform/key_decoder.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vocabrix {
namespace {

KeyPress plain(std::uint8_t code) {
  return KeyPress::plain(code);
}
KeyPress extended(std::uint8_t scan) {
  return KeyPress::extendedKey(scan);
}

std::vector<KeyPress> decodeAll(KeyDecoder& decoder) {
  std::vector<KeyPress> keys;
  while (std::optional<KeyPress> key = decoder.next()) {
    keys.push_back(*key);
  }
  return keys;
}

// Feeds the bytes at once and returns every key they complete.
std::vector<KeyPress> decode(std::string_view bytes, KeyTable table = fallbackKeyTable()) {
  KeyDecoder decoder(std::move(table));
  decoder.feed(bytes);
  return decodeAll(decoder);
}

// A readable form of bytes for failure messages: ESC [ 1 ; 5 D.
std::string spelled(std::string_view bytes) {
  std::string text;
  for (char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    if (!text.empty()) {
      text += ' ';
    }
    if (byte == 0x1b) {
      text += "ESC";
    } else if (byte < 0x20 || byte >= 0x7f) {
      text += "0x" + std::to_string(byte);
    } else {
      text += ch;
    }
  }
  return text;
}

struct SequenceCase {
  std::string bytes;
  KeyPress key;
};

// The sequences of the terminals the program must work in, each as one key.
const std::vector<SequenceCase>& terminalSequences() {
  static const std::vector<SequenceCase> cases{
      {"\x1b[A", extended(scancode::up)},
      {"\x1bOA", extended(scancode::up)},
      {"\x1b[B", extended(scancode::down)},
      {"\x1bOB", extended(scancode::down)},
      {"\x1b[D", extended(scancode::left)},
      {"\x1bOD", extended(scancode::left)},
      {"\x1b[C", extended(scancode::right)},
      {"\x1bOC", extended(scancode::right)},
      {"\x1b[H", extended(scancode::home)},
      {"\x1bOH", extended(scancode::home)},
      {"\x1b[1~", extended(scancode::home)},
      {"\x1b[7~", extended(scancode::home)},
      {"\x1b[F", extended(scancode::end)},
      {"\x1bOF", extended(scancode::end)},
      {"\x1b[4~", extended(scancode::end)},
      {"\x1b[8~", extended(scancode::end)},
      {"\x1b[5~", extended(scancode::pageUp)},
      {"\x1b[6~", extended(scancode::pageDown)},
      {"\x1b[2~", extended(scancode::insert)},
      {"\x1b[3~", extended(scancode::del)},
      {"\x1b[1;5D", extended(scancode::ctrlLeft)},
      {"\x1bOd", extended(scancode::ctrlLeft)},
      {"\x1b[1;5C", extended(scancode::ctrlRight)},
      {"\x1bOc", extended(scancode::ctrlRight)},
      {"\x1b[1;5H", extended(scancode::ctrlHome)},
      {"\x1b[7^", extended(scancode::ctrlHome)},
      {"\x1b[1;5F", extended(scancode::ctrlEnd)},
      {"\x1b[8^", extended(scancode::ctrlEnd)},
      {"\x1bOP", extended(59)},
      {"\x1bOS", extended(62)},
      {"\x1b[11~", extended(59)},
      {"\x1b[[A", extended(59)},
      {"\x1b[[E", extended(63)},
      {"\x1b[15~", extended(63)},
      {"\x1b[17~", extended(64)},
      {"\x1b[21~", extended(68)},
      {"\x1bOM", plain(keycode::enter)},
  };
  return cases;
}

// Every known sequence, fed whole, is exactly its key.
TEST(KeyDecoderTest, KnownSequencesBecomeTheirKeys) {
  for (const SequenceCase& c : terminalSequences()) {
    EXPECT_EQ(decode(c.bytes), std::vector<KeyPress>{c.key}) << spelled(c.bytes);
  }
}

// Any cut-off start of a sequence gives no key yet and waits for more; the rest completes it.
TEST(KeyDecoderTest, EveryTruncatedPrefixWaitsForTheRest) {
  for (const SequenceCase& c : terminalSequences()) {
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder decoder(fallbackKeyTable());
      decoder.feed(std::string_view(c.bytes).substr(0, cut));
      EXPECT_EQ(decoder.next(), std::nullopt) << spelled(c.bytes) << " cut at " << cut;
      EXPECT_TRUE(decoder.hasPartialInput()) << spelled(c.bytes) << " cut at " << cut;
      decoder.feed(std::string_view(c.bytes).substr(cut));
      EXPECT_EQ(decodeAll(decoder), std::vector<KeyPress>{c.key})
          << spelled(c.bytes) << " cut at " << cut;
      EXPECT_FALSE(decoder.hasPartialInput());
    }
  }
}

// Single bytes: printable ASCII as is, a carriage return as Enter, both Backspace bytes as 8,
// other control codes unchanged (a line feed, Ctrl-J, stays 10 and so commits nothing).
TEST(KeyDecoderTest, SingleBytesMapToTheirCodes) {
  const std::vector<std::pair<std::string, std::uint8_t>> cases{
      {"a", 'a'}, {"Z", 'Z'},  {" ", ' '},  {"~", '~'},  {"\r", 13},  {"\n", 10},
      {"\t", 9},  {"\x7f", 8}, {"\x08", 8}, {"\x03", 3}, {"\x01", 1}, {"\x1a", 26},
  };
  for (const auto& [bytes, code] : cases) {
    EXPECT_EQ(decode(bytes), std::vector<KeyPress>{plain(code)}) << spelled(bytes);
  }
}

// A lone Esc is no key until the terminal stays silent; then it is Esc, exactly once.
TEST(KeyDecoderTest, LoneEscapeIsEscapeAfterSilence) {
  KeyDecoder decoder(fallbackKeyTable());
  decoder.feed("\x1b");
  EXPECT_EQ(decoder.next(), std::nullopt);
  EXPECT_TRUE(decoder.hasPartialInput());
  decoder.timeOut();
  EXPECT_EQ(decodeAll(decoder), std::vector<KeyPress>{plain(keycode::escape)});
  EXPECT_FALSE(decoder.hasPartialInput());
  decoder.timeOut();
  EXPECT_EQ(decoder.next(), std::nullopt) << "silence with nothing waiting gives no key";
}

// A sequence cut off by silence is dropped whole: none of its bytes is typed as text.
TEST(KeyDecoderTest, SequenceCutOffBySilenceIsDropped) {
  for (const std::string bytes : {"\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\xc3"}) {
    KeyDecoder decoder(fallbackKeyTable());
    decoder.feed(bytes);
    decoder.timeOut();
    EXPECT_EQ(decodeAll(decoder), std::vector<KeyPress>{}) << spelled(bytes);
    decoder.feed("x");
    EXPECT_EQ(decodeAll(decoder), std::vector<KeyPress>{plain('x')}) << spelled(bytes);
  }
}

// Esc pressed twice, or right before an arrow key, counts as Esc without any wait.
TEST(KeyDecoderTest, EscapeBeforeAnotherEscapeIsAKey) {
  EXPECT_EQ(decode("\x1b\x1b[A"), (std::vector<KeyPress>{plain(27), extended(scancode::up)}));
  KeyDecoder decoder(fallbackKeyTable());
  decoder.feed("\x1b\x1b");
  EXPECT_EQ(decodeAll(decoder), std::vector<KeyPress>{plain(27)});
  decoder.timeOut();
  EXPECT_EQ(decodeAll(decoder), std::vector<KeyPress>{plain(27)});
}

// Unknown sequences and Alt with a key are swallowed whole; what follows them still decodes.
TEST(KeyDecoderTest, UnknownSequencesAreSwallowedWhole) {
  const std::vector<std::string> unknown{
      "\x1b[1;2A",   // Shift-Up
      "\x1b[24~",    // F12
      "\x1b[200~",   // start of a paste
      "\x1b[?1;2c",  // a device attribute report
      "\x1bOx",      // an unlisted keypad key
      "\x1b[[Z",     // an unlisted linux console key
      "\x1b"
      "a",       // Alt-a
      "\x1b\r",  // Alt-Enter
  };
  for (const std::string& bytes : unknown) {
    EXPECT_EQ(decode(bytes + "q"), std::vector<KeyPress>{plain('q')}) << spelled(bytes);
  }
}

// A control byte inside a sequence breaks it off: the garbage before it goes, the byte stays.
TEST(KeyDecoderTest, ControlByteInsideASequenceIsKept) {
  EXPECT_EQ(decode("\x1b[1\x03"), std::vector<KeyPress>{plain(keycode::ctrlC)});
}

// A sequence that never ends is cut after a bounded length instead of waiting for ever.
TEST(KeyDecoderTest, OverlongSequenceIsDroppedWithoutWaiting) {
  KeyDecoder decoder(fallbackKeyTable());
  decoder.feed("\x1b[" + std::string(40, '1'));
  EXPECT_FALSE(decoder.hasPartialInput());
  decoder.feed("k");
  EXPECT_EQ(decodeAll(decoder), std::vector<KeyPress>{plain('k')});
}

// Several keys in one read come out in order.
TEST(KeyDecoderTest, KeysOfOneReadComeOutInOrder) {
  EXPECT_EQ(decode("a\x1b[Bb\x1b[3~\r"),
            (std::vector<KeyPress>{plain('a'), extended(scancode::down), plain('b'),
                                   extended(scancode::del), plain(13)}));
}

// UTF-8 letters that code page 437 has become its codes, also when split across reads; others
// and broken UTF-8 are dropped without touching the keys around them.
TEST(KeyDecoderTest, Utf8LettersBecomeCodePageCodes) {
  const std::vector<std::pair<std::string, std::vector<KeyPress>>> cases{
      {"\xc3\xa9", {plain(130)}},      // é
      {"\xc3\xbc", {plain(129)}},      // ü
      {"\xc3\xb1", {plain(164)}},      // ñ
      {"\xe2\x96\x91", {plain(176)}},  // ░ light shade
      {"\xce\xb1", {plain(224)}},      // α
      {"a\xe2\x82\xac"
       "b",
       {plain('a'), plain('b')}},  // € is not in the code page
      {"a\xf0\x9f\x98\x80"
       "b",
       {plain('a'), plain('b')}},  // an emoji
      {"a\x80"
       "b",
       {plain('a'), plain('b')}},  // a lone continuation byte
      {"a\xc3"
       "b",
       {plain('a'), plain('b')}},  // a lead byte without its rest
      {"a\xc0\xa9"
       "b",
       {plain('a'), plain('b')}},  // an overlong form
      {"a\xed\xa0\x80"
       "b",
       {plain('a'), plain('b')}},  // a surrogate
  };
  for (const auto& [bytes, keys] : cases) {
    EXPECT_EQ(decode(bytes), keys) << spelled(bytes);
  }
  KeyDecoder decoder(fallbackKeyTable());
  decoder.feed("\xe2\x96");
  EXPECT_EQ(decoder.next(), std::nullopt);
  decoder.feed("\x92");
  EXPECT_EQ(decodeAll(decoder), std::vector<KeyPress>{plain(177)});
}

// The terminal description's keys come first, the fallback fills in what it lacks, and
// capabilities that would swallow typed text are not used.
TEST(KeyDecoderTest, KeyTableTakesTheTerminalDescriptionFirst) {
  const std::map<std::string, std::string> capabilities{
      {"kcuu1", "\x1b[990~"},  // an odd Up that only this terminal sends
      {"kLFT5", "\x1b[1;5D"}, {"kbs", "\x08"}, {"kf1", "q"},  // unusable: a plain letter
      {"kdch1", ""},                                          // unusable: empty
  };
  const KeyTable table = buildKeyTable([&](const char* name) -> std::optional<std::string> {
    const auto found = capabilities.find(name);
    return found == capabilities.end() ? std::nullopt : std::optional(found->second);
  });
  EXPECT_EQ(decode("\x1b[990~", table), std::vector<KeyPress>{extended(scancode::up)});
  EXPECT_EQ(decode("\x1b[A", table), std::vector<KeyPress>{extended(scancode::up)});
  EXPECT_EQ(decode("\x1b[1;5D", table), std::vector<KeyPress>{extended(scancode::ctrlLeft)});
  EXPECT_EQ(decode("q\x1bOP\x1b[3~", table),
            (std::vector<KeyPress>{plain('q'), extended(59), extended(scancode::del)}));
  std::size_t ctrlLeftRows = 0;
  for (const KeySequence& entry : table) {
    ctrlLeftRows += entry.bytes == "\x1b[1;5D" ? 1 : 0;
  }
  EXPECT_EQ(ctrlLeftRows, 1u) << "a sequence the description has is not added again";
}

}  // namespace
}  // namespace vocabrix
