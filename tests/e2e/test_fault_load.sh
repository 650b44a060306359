#!/usr/bin/env bash
# The real program on a pseudo-terminal with ENOSPC and EIO injected by strace at each write of
# the work file while a language file is loaded: the run ends with "Runtime error 101 at ...",
# the reason in words below it and exit code 101, and no work file is left behind.
# Usage: test_fault_load.sh path/to/vocabrix
set -u
exec python3 "$(dirname "$0")/fault_strace_runs.py" load "$1"
