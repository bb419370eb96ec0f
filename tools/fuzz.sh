#!/bin/bash
# Runs the libFuzzer targets (tests/fuzz/fuzz_<name>.cpp), each from its seed
# corpus: the committed seeds in tests/fuzz/corpus/<name>/ and the game's own
# data files of that kind.
#
#   tools/fuzz.sh [-b build] [-n inputs | -t seconds] [-j procs] [-l bytes] [-f] [name...]
#
#   -b build    the clang fuzz build (made there with PELMORA_FUZZ=ON when it
#               holds none yet); default build-fuzz/ in the source tree
#   -n inputs   inputs to run per target (default 1000000)
#   -t seconds  run each target for this long instead
#   -j procs    processes per target (default 1), sharing its corpus and
#               the inputs between them; each has its own random seed
#   -l bytes    the longest input to make (default: as long as the longest
#               seed); a shorter limit runs a slow decoder on more inputs
#   -f          fresh: from the seeds only, with a fixed random seed and
#               without the mutations taken from compared values (which
#               hold addresses, different in every run), new inputs not kept:
#               the test suite's mode, where every run of a count tries the
#               same inputs (and a longer run those of a shorter one), so a
#               finding of the suite's repeats here; otherwise new inputs
#               collect in <build>/corpus/<name>/
#   name        targets to run (default: all), e.g. settings scorefile
#
# A crash or hang leaves its input in <build>/findings/<name>/ and makes the
# script fail; every such input belongs in tests/fuzz/corpus/<name>/ once the
# fault is mended. Prints one summary line per target.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="$src/build-fuzz"
runs=1000000
seconds=""
fresh=0
procs=1
maxlen=()
while getopts "b:n:t:j:l:f" opt; do
  case "$opt" in
    b) build="$OPTARG" ;;
    n) runs="$OPTARG" ;;
    t) seconds="$OPTARG" ;;
    j) procs="$OPTARG" ;;
    l) maxlen=(-max_len="$OPTARG") ;;
    f) fresh=1 ;;
    *) sed -n '2,29p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
# The targets change their working folder: every path handed to them is
# absolute.
mkdir -p "$build"
build="$(cd "$build" && pwd)"

if [ ! -x "$build/tests/fuzz/fuzz_settings" ] || [ "$fresh" = 0 ]; then
  cmake -S "$src" -B "$build" -DPELMORA_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$build" -j"$(nproc)" >/dev/null
fi

# The game's own files that make good seeds, per target.
data_seeds() {
  case "$1" in
    levelpack) echo "$src/data/Levels" ;;
    png) echo "$src/data/Files/Common" ;;
    sound) echo "$src/data/Files/003 $src/data/Files/Common" ;;
    font) echo "$src/data/Files/Common" ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} = 0 ]; then
  for f in "$src"/tests/fuzz/fuzz_*.cpp; do n="$(basename "$f" .cpp)"; targets+=("${n#fuzz_}"); done
fi

# The targets write each input as a file (and the savers flush theirs to
# disk): in memory when the machine offers it.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

status=0
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for t in "${targets[@]}"; do
  bin="$build/tests/fuzz/fuzz_$t"
  work="$build/corpus/$t"
  [ "$fresh" = 1 ] && work="$scratch/corpus-$t"
  findings="$build/findings/$t"
  mkdir -p "$work" "$findings"
  seeds=()
  [ -d "$src/tests/fuzz/corpus/$t" ] && seeds+=("$src/tests/fuzz/corpus/$t")
  for d in $(data_seeds "$t"); do seeds+=("$d"); done
  # Each process's log (kept in <build>/logs/ after a run that keeps its
  # inputs, to follow a long run's progress).
  log="$scratch/log-$t"
  [ "$fresh" = 0 ] && mkdir -p "$build/logs" && log="$build/logs/$t"
  start=$(date +%s)
  pids=()
  for ((p = 1; p <= procs; p++)); do
    # The inputs shared out, the first processes taking the remainder.
    limit=(-runs=$(( runs / procs + (p <= runs % procs ? 1 : 0) )))
    [ -n "$seconds" ] && limit=(-max_total_time="$seconds")
    [ "$fresh" = 1 ] && limit+=(-seed="$p" -use_cmp=0)
    "$bin" "${limit[@]}" ${maxlen[@]+"${maxlen[@]}"} -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work" "${seeds[@]}" >"$log.$p" 2>&1 &
    pids+=($!)
  done
  result=ok
  for ((p = 1; p <= procs; p++)); do
    if ! wait "${pids[$((p - 1))]}"; then
      result=FAILED
      status=1
      tail -60 "$log.$p" >&2
    fi
  done
  done_runs=0
  cov=""
  for ((p = 1; p <= procs; p++)); do
    n=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log.$p" | grep -o '[0-9]*$' || echo 0)
    done_runs=$(( done_runs + n ))
    cov+="$(grep -o 'cov: [0-9]*' "$log.$p" | tail -1 || true)"$'\n'
  done
  cov=$(echo "$cov" | sort -k2 -n | tail -1)
  echo "fuzz_$t: $result, $done_runs inputs in $(( $(date +%s) - start )) s, $cov"
done
exit $status
