#!/usr/bin/env bash
# `make package`: a Debian package with the three programs, their manual pages, the copyright,
# the CMake package and the dependencies dpkg-shlibdeps found; lintian, where it is installed,
# reports no error; the programs run from the unpacked package.
# Usage: test_debian_package.sh path/to/vocabrix (VOCABRIX_SOURCE_DIR and VOCABRIX_BUILD_DIR set)
set -u
if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "SKIP: dpkg-deb or dpkg-shlibdeps is not installed (apt-get install dpkg-dev)"
  exit 77
fi
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

source_dir=${VOCABRIX_SOURCE_DIR:?}
build_dir=${VOCABRIX_BUILD_DIR:?}

run_make() { env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -C "$source_dir" --no-print-directory "$@"; }

package=""
make_package() {
  run_make package BUILD="$build_dir" >"$CASE_META/make.log" 2>&1 ||
    fail "make package failed: $(tail -5 "$CASE_META/make.log")"
  package=$(ls "$build_dir"/vocabrix_1.01_*.deb 2>/dev/null | head -n 1)
  [ -f "$package" ] || fail "no vocabrix_1.01_*.deb in $build_dir"
}

case_contents() {
  make_package
  dpkg-deb --contents "$package" | awk '{print $6}' >"$CASE_META/contents.txt"
  local path
  for path in ./usr/bin/vocabrix ./usr/bin/vocabrix-compile ./usr/bin/vocabrix-convert \
    ./usr/share/man/man1/vocabrix.1.gz ./usr/share/man/man1/vocabrix-compile.1.gz \
    ./usr/share/man/man1/vocabrix-convert.1.gz ./usr/share/doc/vocabrix/copyright \
    ./usr/share/doc/vocabrix/changelog.gz ./usr/lib/cmake/Vocabrix/VocabrixConfig.cmake \
    ./usr/lib/cmake/Vocabrix/VocabrixConfigVersion.cmake; do
    grep -qxF "$path" "$CASE_META/contents.txt" || fail "$path is not in the package"
  done
  grep -q '/usr/local' "$CASE_META/contents.txt" && fail "the package installs into /usr/local"
  local depends
  depends=$(dpkg-deb -f "$package" Depends)
  for library in libc6 libncursesw6 libxml2 libutf8proc; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
  done
  expect_eq "$(dpkg-deb -f "$package" Package) $(dpkg-deb -f "$package" Version)" \
    "vocabrix 1.01" "the package's name and version"
  dpkg-deb -x "$package" "$CASE_META/unpacked"
  local program
  for program in vocabrix vocabrix-compile vocabrix-convert; do
    expect_eq "$("$CASE_META/unpacked/usr/bin/$program" --version | head -n 1)" \
      "$program 1.01" "$program from the package"
  done
  MANWIDTH=80 man -l "$CASE_META/unpacked/usr/share/man/man1/vocabrix-compile.1.gz" |
    grep -q "^EXIT STATUS" || fail "the packaged manual page does not render"
}

case_lintian() {
  if ! command -v lintian >/dev/null; then
    echo "  (skipped: lintian is not installed)"
    return 0
  fi
  make_package
  lintian --no-tag-display-limit "$package" >"$CASE_META/lintian.log" 2>&1
  grep -q '^E: ' "$CASE_META/lintian.log" && fail "lintian errors: $(cat "$CASE_META/lintian.log")"
  return 0
}

run_case "the package's contents and dependencies" case_contents
run_case "lintian finds no error" case_lintian
e2e_end
