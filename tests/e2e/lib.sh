# Helpers for running the built vocabrix in a real terminal: tmux with a private server for each
# case, TERM=xterm-256color inside, a UTF-8 locale, HOME a scratch directory. Source it from a
# test script, then:
#
#   e2e_begin "$@"                 # $1 is the vocabrix binary
#   case_usage() { start_vocabrix /?; expect_exit 1; ... }
#   run_case "usage text" case_usage
#   e2e_end                        # prints "N passed, M failed", exits non-zero on a failure
#
# Inside a case (it runs in a subshell, so a failure ends only that case):
#   work_dir                       the scratch directory the binary runs in (created empty)
#   start_vocabrix ARGS...         starts the binary there in a fresh 80x25 terminal
#   start_vocabrix_sized C R ARGS  the same in a terminal of C columns and R rows
#                                  (with E2E_TERM set, the binary is told that terminal type)
#   start_vocabrix_recorded C R ARGS  the same, with every byte the terminal is sent kept in
#                                  $CASE_META/output (recorded from before the binary starts)
#   end_terminal                   closes the terminal of the last run (after it ended), so that
#                                  the case can start another run in the same directory
#   paste_text TEXT                pastes the text as a terminal does (bracketed when the binary
#                                  asked for it)
#   wait_input_read                waits until the binary has read every byte sent to it
#   send_keys KEY...               tmux key names: Up, Escape, C-c, Enter ...
#   signal_vocabrix SIGNAL         sends the signal (TERM, HUP ...) to the running binary
#   send_text TEXT                 types the text literally
#   save_without_compiling         Esc, "y" to the save question, "n" to the compile question,
#                                  then the run's end with exit code 0
#   wait_for_text TEXT [SECONDS]   polls the screen until TEXT is on it
#   screen_has TEXT                true when TEXT is on the screen now
#   wait_until WHAT COMMAND...     polls until COMMAND succeeds (WHAT names it for the failure);
#                                  its arguments are expanded once, so a condition on the screen
#                                  is a function that reads it, never a "$(...)" argument
#   screen / screen_colours        the screen as text / with SGR colour sequences
#   screen_row N                   one row of the text screen (1-based)
#   row_matches N PATTERN          true when row N matches the bash pattern
#   row_is N TEXT                  true when row N, trailing blanks removed, is TEXT
#   expect_row N TEXT              fails unless row N is TEXT; wait_for_row N TEXT polls for it
#   wait_recorded TEXT             in a recorded run, polls until TEXT is in $CASE_META/output
#   recorded_bells [TEXT]          the BEL bytes the terminal was sent in a recorded run (those
#                                  ending an OSC string left out), before the first TEXT if given
#   coloured_text ROW SGR          the texts on ROW shown with SGR parameter SGR (93: yellow)
#   highlight_is NAMES             true when the names drawn in bright yellow on row 8 (the
#                                  selection box's highlight) are NAMES, separated by spaces
#   wait_for_exit [SECONDS]        waits until the binary has ended and the shell prompt
#                                  ("e2e-shell> ") follows its output; its code is in $exit_code
#   expect_exit CODE               wait_for_exit, then checks the code
#   expect_terminal_restored       terminal modes as before the run, normal screen, cursor shown
#   expect_shell_works             a command typed after the run executes and shows its output
#   expect_eq ACTUAL EXPECTED WHAT, expect_file NAME, expect_no_file NAME, fail MESSAGE
#
# The binary is started through a wrapper that records the terminal modes (stty -g) before and
# after it, its process id and its exit code, then leaves an interactive shell in the terminal.
# Waiting is always polling for a condition with a timeout, never a fixed sleep.

e2e_passed=0
e2e_failed=0
e2e_poll_interval=0.05
# Generous, since it only matters when a test fails: a loaded CI machine or a sanitizer build
# can be slow to draw.
e2e_default_timeout=${VOCABRIX_E2E_TIMEOUT:-30}
e2e_prompt='e2e-shell>'

e2e_begin() {
  if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 path/to/vocabrix" >&2
    exit 2
  fi
  command -v tmux >/dev/null || { echo "FAIL: tmux is not installed" >&2; exit 1; }
  VOCABRIX=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  E2E_ROOT=$(mktemp -d /tmp/vocabrix-e2e.XXXXXX)
  # Private sockets under the scratch root, never the user's own tmux server.
  export TMUX_TMPDIR=$E2E_ROOT
  # A home of its own: the program looks there for copies of changes from runs cut short, and
  # puts one there when the file's directory cannot take it, so the user's home neither changes
  # what a case sees nor collects the copies of a case stopped halfway.
  export HOME=$E2E_ROOT/home
  mkdir -p "$HOME"
  unset TMUX
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
  cat >"$E2E_ROOT/tmux.conf" <<'EOF'
set -g status off
set -g default-terminal xterm-256color
set -g escape-time 0
set -g remain-on-exit on
set -g history-limit 2000
EOF
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  local socket
  for socket in "$E2E_ROOT"/tmux-*/*; do
    [ -S "$socket" ] && tmux -S "$socket" kill-server 2>/dev/null
  done
  rm -rf "$E2E_ROOT"
}

e2e_end() {
  echo "$e2e_passed passed, $e2e_failed failed"
  [ "$e2e_failed" -eq 0 ]
  exit $?
}

# A row of the screen matches a bash pattern ("        │ alpha.lng*").
row_matches() {
  # shellcheck disable=SC2053
  [[ "$(screen_row "$1")" == $2 ]]
}

# Runs one case in a subshell with its own directory and tmux server.
run_case() {
  local name=$1 function=$2
  e2e_case_number=$((${e2e_case_number:-0} + 1))
  (
    CASE_META=$E2E_ROOT/case$e2e_case_number
    CASE_SOCKET=case$e2e_case_number
    mkdir -p "$CASE_META/work"
    "$function"
  )
  local status=$?
  tmux -L "case$e2e_case_number" kill-server 2>/dev/null
  if [ $status -eq 0 ]; then
    echo "PASS: $name"
    e2e_passed=$((e2e_passed + 1))
  else
    echo "FAIL: $name"
    e2e_failed=$((e2e_failed + 1))
  fi
}

work_dir() { echo "$CASE_META/work"; }

tmx() { tmux -u -L "$CASE_SOCKET" -f "$E2E_ROOT/tmux.conf" "$@"; }

fail() {
  echo "  $*" >&2
  if tmx has-session -t e2e 2>/dev/null; then
    echo "  the screen was:" >&2
    screen | sed 's/^/  | /' >&2
  fi
  exit 1
}

start_vocabrix() { start_vocabrix_sized 80 25 "$@"; }

start_vocabrix_sized() {
  local columns=$1 rows=$2
  shift 2
  local arguments hold= term=
  arguments=$(printf ' %q' "$@")
  # A recorded run waits until the recording has started.
  [ -n "${E2E_RECORD:-}" ] && hold='until [ -e ../go ]; do sleep 0.02; done'
  # E2E_TERM, when set, is the terminal type the binary is told (tmux's own stays).
  [ -n "${E2E_TERM:-}" ] && term="export TERM=$(printf '%q' "$E2E_TERM")"
  cat >"$CASE_META/run.sh" <<EOF
cd $(printf '%q' "$CASE_META/work") || exit 1
$hold
$term
stty -g >../stty.before
bash -c 'echo \$\$ >../pid && exec "\$@"' vocabrix $(printf '%q' "$VOCABRIX")$arguments
code=\$?
stty -g >../stty.after
echo \$code >../exit_code.partial && mv ../exit_code.partial ../exit_code
export PS1='e2e-shell> ' HISTFILE=/dev/null
exec bash --norc --noprofile -i
EOF
  tmx new-session -d -s e2e -x "$columns" -y "$rows" "bash $(printf '%q' "$CASE_META/run.sh")" ||
    fail "tmux could not start"
}

# The session is renamed, not killed: killing the last one would end the tmux server while the
# next run's client may already be connecting to it.
end_terminal() {
  e2e_ended_terminals=$((${e2e_ended_terminals:-0} + 1))
  tmx rename-session -t e2e "ended$e2e_ended_terminals" 2>/dev/null
  rm -f "$CASE_META/exit_code" "$CASE_META/pid" "$CASE_META/stty.before" "$CASE_META/stty.after"
}

start_vocabrix_recorded() {
  E2E_RECORD=1 start_vocabrix_sized "$@"
  tmx pipe-pane -o -t e2e "cat >>$(printf '%q' "$CASE_META/output")" || fail "tmux cannot record"
  touch "$CASE_META/go"
}

paste_text() {
  tmx set-buffer -b e2e-paste -- "$1" || fail "tmux cannot hold the paste"
  tmx paste-buffer -p -d -b e2e-paste -t e2e || fail "tmux cannot paste"
}

# The bytes sent to the terminal are in its input queue until the binary reads them; the
# round trip to the tmux server first lets it write out what it was sent.
wait_input_read() {
  local tty
  tty=$(tmx display-message -p -t e2e '#{pane_tty}') || fail "no terminal to look at"
  wait_until "vocabrix to read its input" input_queue_empty "$tty"
}

input_queue_empty() {
  python3 - "$1" <<'PY'
import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
waiting = struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0]
sys.exit(0 if waiting == 0 else 1)
PY
}

# Sends a signal to the running binary (the wrapper records its process id).
signal_vocabrix() {
  wait_until "the process id of vocabrix" test -s "$CASE_META/pid"
  kill "-$1" "$(cat "$CASE_META/pid")" || fail "could not send SIG$1"
}

send_keys() { tmx send-keys -t e2e "$@"; }
send_text() { tmx send-keys -t e2e -l -- "$1"; }

screen() { tmx capture-pane -p -t e2e; }
screen_colours() { tmx capture-pane -p -e -t e2e; }
screen_row() { screen | sed -n "${1}p"; }

# The texts on a row that are drawn with the given SGR parameter among their attributes, one a
# line (so "coloured_text 8 93" lists the names in bright yellow on row 8).
coloured_text() {
  screen_colours | sed -n "${1}p" | awk -v wanted="$2" '
    BEGIN { RS = "\033"; active = 0 }
    NR == 1 { next }
    {
      if (match($0, /^\[[0-9;]*m/)) {
        params = substr($0, 2, RLENGTH - 2)
        text = substr($0, RLENGTH + 1)
        if (params == "" || params == "0") { active = 0 }
        n = split(params, list, ";")
        for (i = 1; i <= n; i++) {
          if (list[i] == wanted) { active = 1 }
          else if (list[i] ~ /^(3[0-7]|39|9[0-7])$/ && wanted ~ /^(3[0-7]|39|9[0-7])$/) { active = 0 }
        }
      } else {
        text = $0
      }
      if (active && text ~ /[^ ]/) { sub(/ +$/, "", text); sub(/^ +/, "", text); print text }
    }'
}

highlight_is() { [ "$(coloured_text 8 93 | tr '\n' ' ' | sed 's/ $//')" = "$1" ]; }

row_is() { [ "$(screen_row "$1" | sed 's/ *$//')" = "$2" ]; }
expect_row() { expect_eq "$(screen_row "$1" | sed 's/ *$//')" "$2" "row $1"; }
wait_for_row() { wait_until "row $1 to read \"$2\"" row_is "$1" "$2"; }

# The terminal's output is recorded in order, so once TEXT drawn after some event is there,
# every byte of that event is there too.
recorded_has() { [ -f "$CASE_META/output" ] && grep -qaF -- "$1" "$CASE_META/output"; }
wait_recorded() { wait_until "\"$1\" in the terminal's output" recorded_has "$1"; }

recorded_bells() {
  python3 - "$CASE_META/output" "${1:-}" <<'PY' || fail "no recorded output to count bells in"
import re, sys
data = open(sys.argv[1], "rb").read()
if sys.argv[2]:
    end = data.find(sys.argv[2].encode())
    if end < 0:
        sys.exit(1)
    data = data[:end]
data = re.sub(rb"\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)", b"", data)
print(data.count(b"\x07"))
PY
}

wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + e2e_default_timeout))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for $what"
    sleep "$e2e_poll_interval"
  done
}

screen_has() { screen | grep -qF -- "$1"; }

wait_for_text() {
  local text=$1 timeout=${2:-$e2e_default_timeout}
  local deadline=$((SECONDS + timeout))
  until screen_has "$text"; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for \"$text\" on the screen"
    sleep "$e2e_poll_interval"
  done
}

# The exit code is written once the binary has ended; the shell prompt that follows shows that
# the terminal has taken in all the binary's output, so the screen can be read.
wait_for_exit() {
  local timeout=${1:-$e2e_default_timeout}
  local deadline=$((SECONDS + timeout))
  until [ -f "$CASE_META/exit_code" ]; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for vocabrix to end"
    sleep "$e2e_poll_interval"
  done
  exit_code=$(cat "$CASE_META/exit_code")
  wait_for_text "$e2e_prompt" "$timeout"
}

expect_exit() {
  wait_for_exit
  [ "$exit_code" = "$1" ] || fail "exit code $exit_code, expected $1"
}

# Esc, yes to the save question, no to the compile question, and the run's end with exit code 0.
save_without_compiling() {
  send_keys Escape
  wait_for_text "Save modifications ? (Y/n)"
  send_text "y"
  wait_for_text "Compil language ? (Y/n)"
  send_text "n"
  expect_exit 0
}

expect_eq() {
  [ "$1" = "$2" ] || fail "$3: got [$1], expected [$2]"
}

expect_file() { [ -e "$CASE_META/work/$1" ] || fail "the file $1 is missing"; }
expect_no_file() { [ ! -e "$CASE_META/work/$1" ] || fail "the file $1 should not exist"; }

# After the run: the same terminal modes as before it, the normal screen (not the alternate one
# of a full-screen program) and a visible cursor.
expect_terminal_restored() {
  wait_for_exit
  [ "$(cat "$CASE_META/stty.before")" = "$(cat "$CASE_META/stty.after")" ] ||
    fail "the terminal modes changed: $(cat "$CASE_META/stty.before") became $(cat "$CASE_META/stty.after")"
  expect_eq "$(tmx display-message -p -t e2e '#{alternate_on}')" 0 "alternate screen after the run"
  expect_eq "$(tmx display-message -p -t e2e '#{cursor_flag}')" 1 "cursor shown after the run"
}

# A command typed at the shell prompt after the run is echoed and executed.
expect_shell_works() {
  wait_for_exit
  send_text 'echo "shell-$((6 * 7))-ok"'
  send_keys Enter
  wait_for_text "shell-42-ok"
}

# Writes a small valid language file into the work directory.
make_language_file() {
  printf '; sample\r\n0001: "Hello",10\r\n0002: "World  ",12\r\n' >"$CASE_META/work/$1"
}
