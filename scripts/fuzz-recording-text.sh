#!/usr/bin/env bash
# Fuzzes the reader of the recording text form with libFuzzer: builds build/fuzz with clang (ASan,
# UBSan, fuzzer instrumentation), writes a seed corpus, and runs for the given number of seconds
# (default 300) with a dictionary of the form's tokens.
# Usage: scripts/fuzz-recording-text.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-300}
build=$root/build/fuzz
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVORSK_FUZZ=ON -DBUILD_TESTING=OFF -DVORSK_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
ninja -C "$build" -j2 recording_text_fuzz recording_text_fuzz_seeds
corpus=$build/recording-text-corpus
mkdir -p "$corpus"
"$build/tests/fuzz/recording_text_fuzz_seeds" "$corpus"
# -rss_limit_mb guards against absurd allocations; -timeout against hangs; -max_len lets a line
# pass the reader's 4096-byte limit.
exec "$build/tests/fuzz/recording_text_fuzz" "$corpus" -dict="$root/tests/fuzz/recording_text.dict" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1
