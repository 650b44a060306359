#!/usr/bin/env bash
# The CMake package in a build: a project configured against a `make install DESTDIR=...` tree
# finds Vocabrix, builds the pairs of its language files, rebuilds only the pair of a file that
# was touched, and fails on a bad file with the message in the GNU form.
# Usage: test_cmake_package.sh path/to/vocabrix (VOCABRIX_SOURCE_DIR and VOCABRIX_BUILD_DIR set)
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

source_dir=${VOCABRIX_SOURCE_DIR:?}
build_dir=${VOCABRIX_BUILD_DIR:?}

run_make() { env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -C "$source_dir" --no-print-directory "$@"; }

# Each compiled file of the example with its modification time to the nanosecond.
pair_times() { (cd "$CASE_META/project/build/texts" && stat -c '%n %.9Y' ./*.cpl ./*.idx); }

build_project() { cmake --build "$CASE_META/project/build" >"$CASE_META/build.log" 2>&1; }

case_example_project() {
  local root=$CASE_META/root project=$CASE_META/project
  run_make install BUILD="$build_dir" DESTDIR="$root" PREFIX=/usr >"$CASE_META/make.log" 2>&1 ||
    fail "make install failed: $(tail -5 "$CASE_META/make.log")"
  expect_file_in "$root/usr/lib/cmake/Vocabrix/VocabrixConfig.cmake"
  expect_file_in "$root/usr/lib/cmake/Vocabrix/VocabrixConfigVersion.cmake"
  cp -r "$source_dir/examples/cmake" "$project"
  cmake -S "$project" -B "$project/build" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" \
    >"$CASE_META/configure.log" 2>&1 ||
    fail "configuring the example failed: $(tail -5 "$CASE_META/configure.log")"
  grep -q "$root/usr/bin/vocabrix-compile" "$project/build/build.ninja" ||
    fail "the commands do not run the installed vocabrix-compile"

  build_project || fail "the first build failed: $(tail -5 "$CASE_META/build.log")"
  local name
  for name in english french german; do
    expect_file_in "$project/build/texts/$name.cpl"
    expect_file_in "$project/build/texts/$name.idx"
  done
  cmp -s "$project/build/texts/french.cpl" <(
    cd "$CASE_META" && cp "$project/lang/french.lng" . && "$build_dir/vocabrix-compile" french.lng \
      >/dev/null 2>&1 && cat french.cpl) || fail "the pair is not what vocabrix-compile writes"

  build_project || fail "the second build failed"
  grep -q "no work to do" "$CASE_META/build.log" || fail "an unchanged tree was built again"

  local before after
  before=$(pair_times)
  touch "$project/lang/german.lng"
  build_project || fail "the build after touching german.lng failed"
  grep -q "Compiling language file lang/german.lng" "$CASE_META/build.log" ||
    fail "german.lng was not compiled again: $(cat "$CASE_META/build.log")"
  grep -Eq "lang/(french|english).lng" "$CASE_META/build.log" &&
    fail "another file was compiled again: $(cat "$CASE_META/build.log")"
  after=$(pair_times)
  expect_eq "$(diff <(echo "$before") <(echo "$after") | grep -c '^>')" 2 \
    "compiled files changed by touching one language file"
  diff <(echo "$before") <(echo "$after") | grep '^>' | grep -qv german &&
    fail "a pair other than german's changed"

  printf '; French\r\n1---: "Bienvenue sur Marlask, le systeme de tous",10\r\n' \
    >"$project/lang/french.lng"
  before=$(pair_times)
  build_project && fail "a bad language file did not fail the build"
  grep -Eq "^$project/lang/french\.lng:2: error: data line 1: text of 41 characters is longer than its maximum length 10$" \
    "$CASE_META/build.log" || fail "no GNU-form message: $(cat "$CASE_META/build.log")"
  expect_eq "$(pair_times)" "$before" "the compiled files after the failed build"
}

# Two files of one name into one directory would overwrite each other's pair: the project does
# not configure, and says why.
case_one_name_twice() {
  local root=$CASE_META/root project=$CASE_META/project
  run_make install BUILD="$build_dir" DESTDIR="$root" PREFIX=/usr >"$CASE_META/make.log" 2>&1 ||
    fail "make install failed: $(tail -5 "$CASE_META/make.log")"
  mkdir -p "$project/a" "$project/b"
  printf '1---: "Bonjour",10\r\n' >"$project/a/fr.lng"
  cp "$project/a/fr.lng" "$project/b/fr.lng"
  cat >"$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(twice LANGUAGES NONE)
find_package(Vocabrix 1.0 REQUIRED)
vocabrix_add_language_files(TARGET texts FILES a/fr.lng b/fr.lng)
CMAKE
  cmake -S "$project" -B "$project/build" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" \
    >"$CASE_META/configure.log" 2>&1 && fail "two files of one name configured"
  tr -s ' \n' ' ' <"$CASE_META/configure.log" | grep -q "a/fr.lng and b/fr.lng would both be compiled into" ||
    fail "no reason given: $(cat "$CASE_META/configure.log")"
}

expect_file_in() { [ -f "$1" ] || fail "$1 is missing"; }

run_case "an example project built against an installed Vocabrix" case_example_project
run_case "two files of one name are refused when configuring" case_one_name_twice
e2e_end
