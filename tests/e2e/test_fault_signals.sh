#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT injected by strace at each of the last writes of a run, up to its
# last write to the terminal: each gives its documented exit code (or 0), never 1, and never
# kills the program.
# Usage: test_fault_signals.sh path/to/vocabrix
set -u
exec python3 "$(dirname "$0")/fault_strace_runs.py" signals "$1" --lines 200
