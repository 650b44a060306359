#!/usr/bin/env bash
# The real program on a pseudo-terminal with ENOSPC and EIO injected by strace at each write of
# the compiled pair and of a save, and EIO at each sync of a save: the run ends with "Runtime
# error 101 at ..." and exit code 101, the language file intact and, after a failed compile, the
# previous pair as it was; no temporary file stays, and after a failed save the user's version
# is in texts.lng.save, byte for byte what the save writes.
# Usage: test_fault_write_errors.sh path/to/vocabrix
set -u
exec python3 "$(dirname "$0")/fault_strace_runs.py" errors "$1"
