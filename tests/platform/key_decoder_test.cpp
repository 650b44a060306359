// The key decoder turns terminal bytes into the program's key codes: known sequences, cut-off
// sequences that wait for more, the lone Esc after silence, UTF-8 letters, refused characters,
// bracketed pastes and unknown sequences.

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
KeyPress pasted(std::uint8_t code) {
  return KeyPress::pastedKey(code);
}
KeyPress refused(char32_t character) {
  return KeyPress::refusedCharacterKey(character);
}
const KeyPress pasteBegin = KeyPress::pasteBeginKey();
const KeyPress pasteEnd = KeyPress::pasteEndKey();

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
      {"\x1bOR", extended(scancode::f3)},
      {"\x1b[13~", extended(scancode::f3)},
      {"\x1b[[C", extended(scancode::f3)},
      {"\x1b[1;2R", extended(scancode::shiftF3)},
      {"\x1bO2R", extended(scancode::shiftF3)},
      {"\x1b[25~", extended(scancode::shiftF3)},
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
      "\x1b[201~",   // the end of a paste that never began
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
// are refused characters; broken UTF-8 is dropped without touching the keys around them.
TEST(KeyDecoderTest, Utf8LettersBecomeCodePageCodes) {
  const std::vector<std::pair<std::string, std::vector<KeyPress>>> cases{
      {"\xc3\xa9", {plain(130)}},      // é
      {"\xc3\xbc", {plain(129)}},      // ü
      {"\xc3\xb1", {plain(164)}},      // ñ
      {"\xe2\x96\x91", {plain(176)}},  // ░ light shade
      {"\xce\xb1", {plain(224)}},      // α
      {"a\xe2\x82\xac"
       "b",
       {plain('a'), refused(U'\u20AC'), plain('b')}},  // € is not in the code page
      {"a\xf0\x9f\x98\x80"
       "b",
       {plain('a'), refused(U'\U0001F600'), plain('b')}},  // an emoji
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

// Characters that a text of code page 437 cannot hold come as the refused-character key with
// the character, which names itself in UTF-8. The glyphs of codes 1..31 are refused too, since
// their codes would act as keys (the heart is code 3, Ctrl-C); the C1 control codes are dropped.
TEST(KeyDecoderTest, CharactersOutsideTheCodePageAreRefused) {
  const std::vector<std::pair<std::string, char32_t>> cases{
      {"\xc3\x80", U'\u00C0'},              // À
      {"\xc5\x93", U'\u0153'},              // œ
      {"\xe2\x80\x99", U'\u2019'},          // ’
      {"\xe2\x82\xac", U'\u20AC'},          // €
      {"\xe2\x99\xa5", U'\u2665'},          // ♥, the glyph of code 3
      {"\xe2\x99\xaa", U'\u266A'},          // ♪, the glyph of code 13
      {"\xf0\x9f\x98\x80", U'\U0001F600'},  // an emoji
  };
  for (const auto& [bytes, character] : cases) {
    const std::vector<KeyPress> keys = decode("x" + bytes + "y");
    ASSERT_EQ(keys, (std::vector<KeyPress>{plain('x'), refused(character), plain('y')}))
        << spelled(bytes);
    EXPECT_EQ(keys[1].refusedText(), bytes);
    EXPECT_EQ(keys[1].code, keycode::extended);
    EXPECT_EQ(keys[1].scan, scancode::refusedCharacter);
  }
  EXPECT_EQ(decode("x\xc2\x85y"), (std::vector<KeyPress>{plain('x'), plain('y')})) << "C1 NEL";
  EXPECT_EQ(plain('a').refusedText(), "");
  EXPECT_EQ(describeKey(refused(U'\u00C0')), "refused U+00C0 (0 242)");
}

// A bracketed paste is its begin key, every byte as a pasted key (line ends, tabs and Esc as
// their codes, UTF-8 as code-page-437 codes or refused characters, no escape sequence read as a
// key), and its end key; what follows the paste is typed again.
TEST(KeyDecoderTest, BracketedPasteMarksEveryByteAsPasted) {
  KeyPress pastedEuro = KeyPress::refusedCharacterKey(U'\u20AC', true);
  EXPECT_EQ(decode("\x1b[200~a \r\n\t\x1b[A\x03\x7f\xc3\xa9\xe2\x82\xac\x1b[201~b\x1b[A"),
            (std::vector<KeyPress>{pasteBegin, pasted('a'), pasted(' '), pasted(13), pasted(10),
                                   pasted(9), pasted(27), pasted('['), pasted('A'), pasted(3),
                                   pasted(8), pasted(130), pastedEuro, pasteEnd, plain('b'),
                                   extended(scancode::up)}));
  EXPECT_EQ(decode("\x1b[200~\x1b[201~"), (std::vector<KeyPress>{pasteBegin, pasteEnd}));
  EXPECT_EQ(decode("\x1b[200~a\x1b[200~b\x1b[201~"),
            (std::vector<KeyPress>{pasteBegin, pasted('a'), pasted('b'), pasteEnd}))
      << "a begin inside a paste is dropped";
  EXPECT_EQ(describeKey(pasted(13)), "pasted Enter (13)");
  EXPECT_EQ(describeKey(pasteBegin), "Paste-Begin (0 240)");
  EXPECT_EQ(describeKey(pasteEnd), "Paste-End (0 241)");
}

// A paste cut into two reads anywhere, inside its markers and inside a UTF-8 character too,
// gives the keys of the whole paste; the decoder waits for more while the paste is open.
TEST(KeyDecoderTest, PasteSplitAcrossReadsIsOnePaste) {
  const std::string bytes = "\x1b[200~ab\r\x1b[\xc3\xa9\x1b[201~q";
  const std::vector<KeyPress> whole = decode(bytes);
  ASSERT_EQ(whole,
            (std::vector<KeyPress>{pasteBegin, pasted('a'), pasted('b'), pasted(13), pasted(27),
                                   pasted('['), pasted(130), pasteEnd, plain('q')}));
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    KeyDecoder decoder(fallbackKeyTable());
    decoder.feed(std::string_view(bytes).substr(0, cut));
    std::vector<KeyPress> keys = decodeAll(decoder);
    if (cut < bytes.size() - 1) {
      EXPECT_TRUE(decoder.hasPartialInput()) << "cut at " << cut;
    }
    decoder.feed(std::string_view(bytes).substr(cut));
    for (const KeyPress& key : decodeAll(decoder)) {
      keys.push_back(key);
    }
    EXPECT_EQ(keys, whole) << "cut at " << cut;
    EXPECT_FALSE(decoder.hasPartialInput()) << "cut at " << cut;
  }
}

// A paste whose end never comes is ended by the silence after it: the keys after it are typed
// keys again, and a cut-off end marker is dropped.
TEST(KeyDecoderTest, SilenceEndsAPasteWithoutItsEnd) {
  for (const std::string tail : {"", "\x1b", "\x1b[20", "\xc3"}) {
    KeyDecoder decoder(fallbackKeyTable());
    decoder.feed("\x1b[200~a" + tail);
    EXPECT_TRUE(decoder.inPaste());
    EXPECT_TRUE(decoder.hasPartialInput());
    decoder.timeOut();
    EXPECT_FALSE(decoder.inPaste());
    EXPECT_FALSE(decoder.hasPartialInput());
    decoder.feed("\r\x1b[A");
    EXPECT_EQ(decodeAll(decoder), (std::vector<KeyPress>{pasteBegin, pasted('a'), pasteEnd,
                                                         plain(13), extended(scancode::up)}))
        << spelled(tail);
  }
}

// The terminal description's keys come first, the fallback fills in what it lacks, and
// capabilities that would swallow typed text are not used.
TEST(KeyDecoderTest, KeyTableTakesTheTerminalDescriptionFirst) {
  const std::map<std::string, std::string> capabilities{
      {"kcuu1", "\x1b[990~"},  // an odd Up that only this terminal sends
      {"kLFT5", "\x1b[1;5D"}, {"kbs", "\x08"},       {"kf1", "q"},  // unusable: a plain letter
      {"kdch1", ""},                                                // unusable: empty
      {"kf3", "\x1b[993~"},   {"kf15", "\x1b[994~"},
  };
  const KeyTable table = buildKeyTable([&](const char* name) -> std::optional<std::string> {
    const auto found = capabilities.find(name);
    return found == capabilities.end() ? std::nullopt : std::optional(found->second);
  });
  EXPECT_EQ(decode("\x1b[990~", table), std::vector<KeyPress>{extended(scancode::up)});
  EXPECT_EQ(decode("\x1b[A", table), std::vector<KeyPress>{extended(scancode::up)});
  EXPECT_EQ(decode("\x1b[1;5D", table), std::vector<KeyPress>{extended(scancode::ctrlLeft)});
  EXPECT_EQ(decode("\x1b[993~\x1b[994~\x1b[1;2R", table),
            (std::vector<KeyPress>{extended(scancode::f3), extended(scancode::shiftF3),
                                   extended(scancode::shiftF3)}));
  EXPECT_EQ(describeKey(extended(scancode::f3)), "F3 (0 61)");
  EXPECT_EQ(describeKey(extended(scancode::shiftF3)), "Shift-F3 (0 86)");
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
