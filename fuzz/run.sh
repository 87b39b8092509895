#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

# Builds the engine fuzzer with clang in its own build directory and runs it
# for a bounded time on a copy of the seed corpus, so that the inputs it
# finds do not pile up in the repository. Any failed check, crash or
# sanitizer report ends the run with a non-zero status.
# Usage: fuzz/run.sh [seconds]   (60 unless told)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$here/build-fuzz"

CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" -DVANTREL_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)" --target fuzz_engine

work="$build/run"
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp "$here"/fuzz/corpus/* "$work/corpus/"

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$build/fuzz/fuzz_engine" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus"
