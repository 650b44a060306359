#!/usr/bin/env bash
# `make bench`: builds the program and the benchmark helpers in the build directory, then runs
# every measurement in one go (bench.py) and leaves the tables in BUILD/bench/results.md.
#
#   run.sh BUILD_DIR [bench.py options: --sizes 10000,100000 --repeats 3 --no-faults
#                     --convert-only ...]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
shift || true

[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja
targets=(vocabrix vocabrix-compile vocabrix-convert vocabrix_library_bench vocabrix_peak_memory)
cmake --build "$build" --target "${targets[@]}"

for tool in msgfmt vim strace; do
  command -v "$tool" >/dev/null || echo "bench: $tool is not installed; its measurements are skipped"
done
exec python3 "$root/bench/bench.py" "$build" "$@"
