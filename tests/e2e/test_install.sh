#!/usr/bin/env bash
# Installing: `make install` with PREFIX and DESTDIR and `cmake --install` put the programs and
# their manual pages in place, and the pages render; the programs configure and build without
# googletest when the tests are off, which is the default for a project that includes Vocabrix.
# Usage: test_install.sh path/to/vocabrix (VOCABRIX_SOURCE_DIR and VOCABRIX_BUILD_DIR set)
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

source_dir=${VOCABRIX_SOURCE_DIR:?}
build_dir=${VOCABRIX_BUILD_DIR:?}

# make as a user runs it, not as a part of the make that runs the tests.
run_make() { env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -C "$source_dir" --no-print-directory "$@"; }

# The three programs and their manual pages under ROOT/PREFIX, the programs running from there
# and the pages rendering without a warning.
expect_installed() {
  local base=$1$2 program page
  for program in vocabrix vocabrix-compile vocabrix-convert; do
    [ -x "$base/bin/$program" ] || fail "$base/bin/$program is not installed"
    expect_eq "$("$base/bin/$program" --version | head -n 1)" "$program 1.01" "$program --version"
    page=$base/share/man/man1/$program.1
    [ -f "$page" ] || fail "$page is not installed"
    MANWIDTH=80 man --warnings -l "$page" >"$CASE_META/page.txt" 2>"$CASE_META/page.err" ||
      fail "man cannot render $page"
    [ -s "$CASE_META/page.err" ] && fail "man warns about $page: $(cat "$CASE_META/page.err")"
    grep -Eq "^ +$program +- " "$CASE_META/page.txt" || fail "$page has no NAME line"
    grep -q "^EXIT STATUS" "$CASE_META/page.txt" || fail "$page has no EXIT STATUS"
  done
}

case_make_install() {
  local root=$CASE_META/root
  run_make install BUILD="$build_dir" DESTDIR="$root" >"$CASE_META/make.log" 2>&1 ||
    fail "make install failed: $(tail -5 "$CASE_META/make.log")"
  expect_installed "$root" /usr/local
  run_make install BUILD="$build_dir" DESTDIR="$root" PREFIX=/opt/vocabrix \
    >"$CASE_META/make.log" 2>&1 || fail "make install PREFIX=/opt/vocabrix failed"
  expect_installed "$root" /opt/vocabrix
  MANWIDTH=80 man -l "$root/usr/local/share/man/man1/vocabrix.1" | grep -q "NAME.save beside" ||
    fail "the manual page does not say where changes go when a run is cut short"
}

case_cmake_install() {
  local root=$CASE_META/root
  DESTDIR=$root cmake --install "$build_dir" --prefix /usr >"$CASE_META/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -5 "$CASE_META/install.log")"
  expect_installed "$root" /usr
}

# Configured with the tests off and googletest out of reach, the programs still build.
case_builds_without_googletest() {
  local build=$CASE_META/build
  cmake -S "$source_dir" -B "$build" -G Ninja -DVOCABRIX_TESTS=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$CASE_META/configure.log" 2>&1 ||
    fail "configuring without googletest failed: $(tail -5 "$CASE_META/configure.log")"
  cmake --build "$build" --target vocabrix vocabrix-compile vocabrix-convert \
    >"$CASE_META/build.log" 2>&1 ||
    fail "building without googletest failed: $(tail -5 "$CASE_META/build.log")"
  expect_eq "$("$build/vocabrix" --version | head -n 1)" "vocabrix 1.01" "the program built"
}

# A project that builds Vocabrix as part of itself gets no test suite unless it asks.
case_included_project_has_tests_off() {
  mkdir -p "$CASE_META/host"
  cat >"$CASE_META/host/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(host LANGUAGES CXX)
add_subdirectory($(printf '%q' "$source_dir") vocabrix)
CMAKE
  cmake -S "$CASE_META/host" -B "$CASE_META/build" -G Ninja \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$CASE_META/configure.log" 2>&1 ||
    fail "configuring as part of another project failed: $(tail -5 "$CASE_META/configure.log")"
  grep -q '^VOCABRIX_TESTS:BOOL=OFF$' "$CASE_META/build/CMakeCache.txt" ||
    fail "the tests are on in another project's build"
  grep -q '^VOCABRIX_TESTS:BOOL=ON$' "$build_dir/CMakeCache.txt" ||
    fail "the tests are off in the project's own build"
}

run_case "make install with DESTDIR and PREFIX" case_make_install
run_case "cmake --install" case_cmake_install
run_case "the programs build without googletest" case_builds_without_googletest
run_case "the tests are off in another project's build" case_included_project_has_tests_off
e2e_end
