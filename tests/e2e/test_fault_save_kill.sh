#!/usr/bin/env bash
# The real program on a pseudo-terminal, killed by strace at each write, sync and rename of an
# edit-save-compile session in turn: the language file is always the old or the new content.
# Usage: test_fault_save_kill.sh path/to/vocabrix
set -u
exec python3 "$(dirname "$0")/fault_strace_runs.py" kill "$1"
