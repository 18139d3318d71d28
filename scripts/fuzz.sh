#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/, generates their seed corpora
# and runs every target, several at once. Prints per target the executions
# and the findings; exits non-zero when any target found something.
#
#   scripts/fuzz.sh [--time SECONDS] [--runs N] [--jobs N] [--no-build] [--report] [target ...]
#
#   --time     seconds per target (default 600)
#   --runs     executions per target; the run ends at whichever limit comes first
#   --jobs     targets run at once (default: half the cores, at most 6)
#   --report   only print the table of the last run
#
# The working corpus of each target grows in build-fuzz/corpus/<target>;
# an input that fails is kept in build-fuzz/findings/<target>/ with its log.
# Copy it into the module's tests/data/fuzz/ folder as a regression test.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
runs=0
cores=$(nproc)
jobs=$(( cores / 2 > 6 ? 6 : (cores / 2 > 0 ? cores / 2 : 1) ))
build=1
report=0
targets=()
while (($#)); do
  case "$1" in
    --time) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    --report) report=1; build=0; shift ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

dir=build-fuzz
if ((build)); then
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVELMORA_FUZZ=ON \
    -DVELMORA_BUILD_GUI=OFF -DVELMORA_BUILD_BENCHMARKS=OFF -DVELMORA_BUILD_TESTS=OFF \
    -DVELMORA_WARNINGS_AS_ERRORS=ON > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
  cmake --build "$dir" --target fuzz_all -j "$jobs"
fi
if ((${#targets[@]} == 0)); then mapfile -t targets < "$dir/fuzz_targets.txt"; fi

if ((!report)); then
  rm -rf "$dir/seeds"
  ASAN_OPTIONS=detect_leaks=0 "$dir/fuzz/fuzz_seeds" "$dir/seeds"

  run_one() {
    local t="$1" corpus="$dir/corpus/$1" findings="$dir/findings/$1"
    mkdir -p "$corpus" "$findings"
    local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                -artifact_prefix="$findings/")
    ((runs > 0)) && args+=(-runs="$runs")
    # The seeds set the largest input length; allow growth beyond it.
    local largest
    largest=$(find "$dir/seeds/$t" -type f -printf '%s\n' 2>/dev/null | sort -n | tail -1)
    args+=(-max_len=$(( ${largest:-4096} + 4096 )))
    ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$dir/fuzz/$t" "${args[@]}" "$corpus" "$dir/seeds/$t" > "$findings/log.txt" 2>&1 || true
  }
  export -f run_one
  export dir seconds runs

  start=$(date +%s)
  printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
  echo "wall time: $(( $(date +%s) - start )) s"
fi

# Scratch folders of target processes that died on a finding (the living
# remove their own at exit).
for d in /dev/shm/velmora-fuzz-* "${TMPDIR:-/tmp}"/velmora-fuzz-*; do
  [ -d "$d" ] || continue
  pid=${d##*-}
  kill -0 "$pid" 2>/dev/null || rm -rf "$d"
done

status=0
printf '%-22s %14s %9s %9s\n' target executions seconds findings
for t in "${targets[@]}"; do
  log="$dir/findings/$t/log.txt"
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" 2>/dev/null | awk '{print $2}' | tail -1 || true)
  found=$(find "$dir/findings/$t" -maxdepth 1 -type f 2>/dev/null \( -name 'crash-*' -o -name 'leak-*' \
          -o -name 'timeout-*' -o -name 'oom-*' -o -name 'slow-unit-*' \) | wc -l)
  if [ -z "$execs" ]; then
    found=$((found > 0 ? found : 1))
    execs="-"
  fi
  secs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" 2>/dev/null | awk '{print $5}' | tail -1 || true)
  printf '%-22s %14s %9s %9s\n' "$t" "$execs" "${secs:--}" "$found"
  if ((found > 0)); then
    status=1
    echo "  see $log" >&2
    grep -m3 -E 'ERROR|runtime error|check failed|Test unit written' "$log" | sed 's/^/  /' >&2 || true
  fi
done
exit $status
