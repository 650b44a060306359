#!/usr/bin/env bash
# The built vocabrix-convert on real files: a translation exported to PO and XLIFF, checked by
# msgfmt, translated with sed, imported back; exit codes and standard error. Usage:
# test_convert.sh path/to/vocabrix (vocabrix-convert is taken from the same directory). Needs no
# terminal.
set -u

# shellcheck source=cli_lib.sh
source "$(dirname "$0")/cli_lib.sh" "$(cd "$(dirname "$1")" && pwd)/vocabrix-convert"

run --version
expect_status 0 "--version"
[ "$(head -n 1 out.txt)" = "vocabrix-convert 1.01" ] || fail "--version printed: $(cat out.txt)"
run export french.lng
expect_status 2 "no --reference"

printf '; Messages\r\n1---: "Welcome  ",20\r\n2---: "Press any key",20\r\n' >english.lng
cp english.lng french.lng

# Export, translate the PO file as a tool would, import: the language file takes the texts.
run export --reference=english.lng --language=fr french.lng
expect_status 0 "export"
[ "$(cat err.txt)" = "french.po: 2 units, 0 translated" ] || fail "export said: $(cat err.txt)"
msgfmt -c -o /dev/null french.po 2>msgfmt.txt || fail "msgfmt -c refused french.po: $(cat msgfmt.txt)"
[ ! -s msgfmt.txt ] || fail "msgfmt -c warned: $(cat msgfmt.txt)"
sed -e '/^msgid "Welcome  "$/{n;s/.*/msgstr "Bienvenue  "/}' \
    -e '/^msgid "Press any key"$/{n;s/.*/msgstr "Appuyez sur une touche"/}' french.po >translated.po
run import --reference=english.lng translated.po french.lng
expect_status 1 "import of a text over its maximum"
grep -q '^translated.po:[0-9]*: error: unit 2: translation of 22 characters is longer than its maximum length 20$' \
  err.txt || fail "no length error: $(cat err.txt)"
cmp -s english.lng french.lng || fail "french.lng changed after an import with errors"

sed -i 's/Appuyez sur une touche/Une touche, SVP/' translated.po
run import --reference=english.lng translated.po french.lng
expect_status 0 "import"
[ "$(cat err.txt)" = "translated.po: 2 updated, 0 kept, 0 skipped; french.lng written" ] ||
  fail "import said: $(cat err.txt)"
expected=$(printf '; Messages\r\n1---: "Bienvenue  ",20\r\n2---: "Une touche, SVP",20\r\n')
[ "$(cat french.lng)" = "$expected" ] || fail "french.lng holds: $(od -c french.lng)"

# Through XLIFF and back, nothing changes.
run export -r english.lng french.lng -o french.xlf
expect_status 0 "export to XLIFF"
cp french.lng before.lng
run import -r english.lng french.xlf french.lng
expect_status 0 "import of XLIFF"
cmp -s before.lng french.lng || fail "french.lng changed through XLIFF"
[ -z "$(ls -A | grep vocabrix-)" ] || fail "temporary files left: $(ls -A)"

cli_end "all convert checks passed"
