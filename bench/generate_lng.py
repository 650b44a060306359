#!/usr/bin/env python3
"""Writes a realistic language file and the matching gettext catalog.

The language file has exactly the requested number of data lines, numbered the way the editor
writes them back ("1---: \"text\",max"), with a comment line now and then, texts of 5 to 80
characters (a few in code page 437 beyond ASCII, some with trailing spaces), maxima a little
above each text's length, and CR LF line ends. The catalog holds the same texts, one message per
data line, in UTF-8, ready for msgfmt. The translation is the language file with the case of
every ASCII letter of its texts swapped: the same data lines, lengths and trailing spaces, every
text different, as a translated file of the same source. The output depends only on the seed and
the line count.

    generate_lng.py --lines 100000 --lng texts.lng [--po texts.po] [--translation fr.lng]
                    [--seed 1]
"""

import argparse
import random

WORDS = (
    "file disk drive record account balance customer order invoice payment print printer "
    "screen window menu option select press enter escape key any continue cancel abort retry "
    "ignore error warning message line page total amount date time name address number code "
    "unable to open close save load read write delete rename copy move found not the of a in "
    "on for with from is are be has have was will please wait working done ready user "
    "password access denied invalid value field required optional default new old current "
    "next previous first last help exit quit start stop report list search text language"
).split()

# Code page 437 letters met in European message texts: e acute, a grave, c cedilla, u umlaut,
# o circumflex, n tilde.
ACCENTED = bytes([0x82, 0x85, 0x87, 0x81, 0x93, 0xA4])

MIN_TEXT = 5
MAX_TEXT = 80


def random_text(rng):
    """A text of 5 to 80 characters, as code page 437 bytes, without trailing spaces."""
    target = rng.randint(MIN_TEXT, MAX_TEXT)
    words = []
    size = 0
    while size < target:
        word = rng.choice(WORDS)
        if rng.random() < 0.15:
            word = word.capitalize()
        if rng.random() < 0.03:
            position = rng.randrange(len(word))
            accented = bytes([rng.choice(ACCENTED)]).decode("cp437")
            word = word[:position] + accented + word[position + 1:]
        words.append(word)
        size += len(word) + 1
    text = " ".join(words)[:target].rstrip(" ")
    punctuation = rng.random()
    if punctuation < 0.1 and len(text) < MAX_TEXT:
        text += rng.choice(("...", " !", " ?", ":"))[: MAX_TEXT - len(text)]
    while len(text) < MIN_TEXT:
        text += "x"
    return text.encode("cp437")


def with_trailing_spaces(rng, text):
    """Most texts have no trailing spaces; some have one to four, kept within 80 characters."""
    if rng.random() < 0.2:
        spaces = rng.randint(1, 4)
        text = text[: MAX_TEXT - spaces].rstrip(b" ") + b" " * spaces
    return text


def record_prefix(number):
    """The record number as the editor writes it: hyphens up to four characters."""
    digits = str(number)
    return (digits + "-" * max(0, 4 - len(digits))).encode("ascii")


def po_string(text):
    """A C-quoted gettext string of the text, converted to UTF-8."""
    decoded = text.decode("cp437")
    return '"' + decoded.replace("\\", "\\\\").replace('"', '\\"') + '"'


def comment_line(rng, number):
    return ("; section %d: %s" % (number, " ".join(rng.sample(WORDS, 4)))).encode("ascii")


def generate(lines, seed, lng_path, po_path, translation_path=None):
    rng = random.Random(seed)
    po = open(po_path, "w", encoding="utf-8", newline="\n") if po_path else None
    translation = open(translation_path, "wb") if translation_path else None
    if po:
        po.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
    with open(lng_path, "wb") as lng:
        chunk = []
        translated = []
        lng_write = chunk.append
        lng_write(b"; language file generated with seed %d\r\n" % seed)
        for number in range(1, lines + 1):
            if rng.random() < 0.02:
                lng_write(comment_line(rng, number) + b"\r\n")
            text = with_trailing_spaces(rng, random_text(rng))
            maximum = min(127, len(text) + rng.randint(0, 12))
            lng_write(record_prefix(number) + b': "' + text + b'",' + str(maximum).encode() +
                      b"\r\n")
            if translation:
                translated.append(record_prefix(number) + b': "' + text.swapcase() + b'",' +
                                  str(maximum).encode() + b"\r\n")
            if po:
                po.write("msgid \"L%d\"\nmsgstr %s\n\n" % (number, po_string(text)))
            if len(chunk) >= 4096:
                flush(lng, chunk, translation, translated)
        lng_write(b"; end of file\r\n")
        flush(lng, chunk, translation, translated)
    if po:
        po.close()
    if translation:
        translation.close()


def flush(lng, chunk, translation, translated):
    """Writes the gathered lines; the translation has the same comment lines as the file."""
    lng.write(b"".join(chunk))
    if translation:
        translation.write(b"".join(line if line.startswith(b";") else translated.pop(0)
                                   for line in chunk))
        translated.clear()
    chunk.clear()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lines", type=int, required=True, help="number of data lines")
    parser.add_argument("--lng", required=True, help="language file to write")
    parser.add_argument("--po", help="gettext catalog to write beside it")
    parser.add_argument("--translation", help="translated language file to write beside it")
    parser.add_argument("--seed", type=int, default=1)
    arguments = parser.parse_args()
    generate(arguments.lines, arguments.seed, arguments.lng, arguments.po, arguments.translation)


if __name__ == "__main__":
    main()
