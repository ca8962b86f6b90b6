#!/usr/bin/env bash
# Installs what is missing, builds the optimised build and runs the benchmarks: every
# benchmark repeated, its mean, median and spread in Google Benchmark's table, then the
# ratios of the medians. Extra arguments go to the benchmark program, for instance
#   scripts/bench.sh --benchmark_format=json
#   scripts/bench.sh --benchmark_filter='BM_Frame/.*/400x300'
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# The build talks on stderr, so that stdout carries the results alone (valid JSON with
# --benchmark_format=json).
quorvex_install_missing >&2
quorvex_build >&2
QT_QPA_PLATFORM=offscreen exec "$QUORVEX_BUILD_DIR/bench/quorvex_bench" "$@"
