#!/usr/bin/env bash
# The pre-commit hook vocabrix-check, run by pre-commit as installed (`pre-commit try-repo` on
# this source tree): staged language files pass or fail with vocabrix-compile --check's
# messages, other files are left alone, and the hook's args reach vocabrix-compile.
# Usage: test_pre_commit.sh path/to/vocabrix (VOCABRIX_SOURCE_DIR and VOCABRIX_BUILD_DIR set)
set -u
if ! command -v pre-commit >/dev/null; then
  echo "SKIP: pre-commit is not installed (apt-get install pre-commit)"
  exit 77
fi
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

source_dir=${VOCABRIX_SOURCE_DIR:?}
build_dir=${VOCABRIX_BUILD_DIR:?}
# The hook runs vocabrix-compile from PATH, as an installed one would be.
export PATH=$build_dir:$PATH

# A repository of a project with its language files, pre-commit's cache beside it.
new_repository() {
  export PRE_COMMIT_HOME=$CASE_META/cache
  repo=$CASE_META/repo
  mkdir -p "$repo/lang"
  git -C "$repo" init -q
  git -C "$repo" config user.email test@example.org
  git -C "$repo" config user.name test
  printf '1---: "Hello",10\r\n' >"$repo/lang/en.lng"
  printf '1---: "Bonjour",10\r\n' >"$repo/lang/fr.lng"
  printf 'not a language file "x",1\n' >"$repo/notes.txt"
  git -C "$repo" add -A
}

try_hook() { (cd "$repo" && pre-commit try-repo "$source_dir" vocabrix-check "$@") \
  >"$CASE_META/hook.log" 2>&1; }

case_try_repo() {
  new_repository
  try_hook --all-files || fail "good files failed the hook: $(cat "$CASE_META/hook.log")"
  grep -Eq '^vocabrix-check\.+Passed$' "$CASE_META/hook.log" ||
    fail "the hook did not pass: $(cat "$CASE_META/hook.log")"
  printf '1---: "Far too long a text",5\r\n' >"$repo/lang/de.lng"
  git -C "$repo" add lang/de.lng
  try_hook --files lang/de.lng && fail "a bad file passed the hook"
  grep -Eq '^vocabrix-check\.+Failed$' "$CASE_META/hook.log" ||
    fail "the hook did not fail: $(cat "$CASE_META/hook.log")"
  grep -q '^lang/de.lng:1: error: data line 1: text of 19 characters is longer than its maximum length 5$' \
    "$CASE_META/hook.log" || fail "no GNU-form message: $(cat "$CASE_META/hook.log")"
}

# The hook of a commit of this tree, from a configuration with args, when the hook's file is
# committed as it stands.
case_args_reach_the_program() {
  if ! git -C "$source_dir" cat-file -e HEAD:.pre-commit-hooks.yaml 2>/dev/null ||
    ! git -C "$source_dir" diff --quiet HEAD -- .pre-commit-hooks.yaml; then
    echo "  (skipped: .pre-commit-hooks.yaml differs from the last commit)"
    return 0
  fi
  new_repository
  cat >"$repo/.pre-commit-config.yaml" <<YAML
repos:
  - repo: $source_dir
    rev: $(git -C "$source_dir" rev-parse HEAD)
    hooks:
      - id: vocabrix-check
        args: [--reference=lang/en.lng]
YAML
  git -C "$repo" add -A
  (cd "$repo" && pre-commit run --all-files) >"$CASE_META/hook.log" 2>&1 ||
    fail "the configured hook failed: $(cat "$CASE_META/hook.log")"
  grep -Eq '^vocabrix-check\.+Passed$' "$CASE_META/hook.log" ||
    fail "the hook did not pass: $(cat "$CASE_META/hook.log")"
  printf '1---: "Hello",10\r\n2---: "World",10\r\n' >"$repo/lang/fr.lng"
  git -C "$repo" add -A
  (cd "$repo" && pre-commit run --all-files) >"$CASE_META/hook.log" 2>&1 &&
    fail "a file that does not match its reference passed"
  grep -q '^lang/fr.lng:2: error: 2 data lines, the reference lang/en.lng has 1$' \
    "$CASE_META/hook.log" || fail "no reference check: $(cat "$CASE_META/hook.log")"
}

run_case "pre-commit try-repo runs vocabrix-check" case_try_repo
run_case "the hook's args reach vocabrix-compile" case_args_reach_the_program
e2e_end
