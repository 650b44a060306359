#!/usr/bin/env bash
# Runs every libFuzzer binary of a fuzzing build side by side for FUZZ_SECONDS seconds each (60 by
# default), starting from the seed corpus and the dictionary under tests/fuzz. What a fuzzer adds
# to its corpus stays in the build directory; an input that breaks a target is saved there as
# crash-*, timeout-* or leak-* (copy it into tests/fuzz/corpus/ once the fault is fixed, so the
# replay test keeps checking it). Fails when any fuzzer found something.
#
#   run_fuzzers.sh BUILD_DIR
set -uo pipefail

build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
seconds=${FUZZ_SECONDS:-60}
bin="$build/tests/fuzz"
work="$build/fuzz-work"
mkdir -p "$work"
# In memory where there is a tmpfs: the file targets create, sync and rename files all the time.
scratch_parent=$work
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_parent=/dev/shm
scratch=$(mktemp -d "$scratch_parent/vocabrix-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# target  seed corpus  longest input
targets=(
  "line_reader      files,lines 140000"
  "parse_data_line  lines,files 600"
  "load_work_file   files       8192"
  "save_round_trip  files       8192"
  "compile          files       8192"
)

pids=()
names=()
for row in "${targets[@]}"; do
  read -r name seeds max_len <<<"$row"
  corpus="$work/corpus/$name"
  artifacts="$work/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  seed_dirs=()
  for seed in ${seeds//,/ }; do
    seed_dirs+=("$here/corpus/$seed")
  done
  # The fuzzers write their scratch files under TMPDIR, removed at the end.
  TMPDIR="$scratch" "$bin/fuzz_$name" -max_total_time="$seconds" -max_len="$max_len" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -dict="$here/lng.dict" \
    -artifact_prefix="$artifacts/" "$corpus" "${seed_dirs[@]}" >"$work/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done

status=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$')
    printf '%-16s ok     %10s runs in %ss, corpus %s inputs\n' "$name" "${runs:-?}" "$seconds" \
      "$(find "$work/corpus/$name" -type f | wc -l)"
  else
    status=1
    printf '%-16s FAILED  see %s\n' "$name" "$work/$name.log"
    find "$work/artifacts/$name" -type f -printf '                 reproducer: %p\n'
    grep -m3 -E 'ERROR|what\(\)|SUMMARY' "$work/$name.log" | sed 's/^/                 /'
  fi
done
exit $status
