#!/usr/bin/python3
"""The projector's speed: forward and back of the benchmark frame (64 x 64 rays, the frame
of BM_VoxelPaths) on a 128-grid, in nanoseconds per path entry, on one thread and on
every core; beside it, in the same run, BM_VoxelPaths/Exact/128 of quorvex_bench per entry
when its path is given, and what a user would do instead: system_matrix(...) @ x with
scipy, the matrix's construction counted, over 1, 10 and 100 products.
    PYTHONPATH=build/python python3 python/bench_projector.py [build/bench/quorvex_bench]
Each figure is the median of several runs; ratios are taken within this one run."""
import json
import os
import statistics
import subprocess
import sys
import time

import numpy as np

import quorvex

N, FRAME = 128, {"grid_res": 64}
REPEATS = 9


def median_seconds(call, repeats=REPEATS):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def cpp_exact_ns_per_entry(bench):
    out = subprocess.run([bench, f"--benchmark_filter=BM_VoxelPaths/Exact/{N}$",
                          "--benchmark_format=json", "--benchmark_repetitions=9"],
                         check=True, stdout=subprocess.PIPE, env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"]
    return runs[0]["per_entry"] * 1e9


def main():
    cores = os.cpu_count()
    entries = len(quorvex.voxel_paths(N, **FRAME))
    rng = np.random.default_rng(1)
    volume = rng.random((N, N, N), dtype=np.float32)
    projection = rng.random((64, 64), dtype=np.float32)
    print(f"64 x 64 rays, N = {N}: {entries} path entries; {cores} cores; "
          f"load average {os.getloadavg()[0]:.2f}")
    figures = {}
    for threads in (1, cores):
        p = quorvex.Projector(N, threads=threads, **FRAME)
        for name, call in (("forward", lambda: p.forward(volume)), ("back", lambda: p.back(projection))):
            seconds = median_seconds(call)
            figures[name, threads] = seconds
            print(f"{name:8} {threads} thread(s): {seconds * 1e3:8.2f} ms, {seconds / entries * 1e9:6.2f} ns per entry")
    for name in ("forward", "back"):
        print(f"{name}: {cores} threads / 1 thread speed-up {figures[name, 1] / figures[name, cores]:.2f}")
    if len(sys.argv) > 1:
        cpp = cpp_exact_ns_per_entry(sys.argv[1])
        print(f"BM_VoxelPaths/Exact/{N}: {cpp:.2f} ns per entry")
        for name in ("forward", "back"):
            print(f"{name} 1 thread / BM_VoxelPaths/Exact per entry: "
                  f"{figures[name, 1] / entries * 1e9 / cpp:.2f}")
    try:
        import scipy.sparse  # noqa: F401
    except ImportError:
        print("no scipy: the comparison with system_matrix @ x is left out")
        return
    p = quorvex.Projector(N, **FRAME)
    x = volume.ravel()
    build = median_seconds(lambda: quorvex.system_matrix(N, **FRAME), 3)
    a = quorvex.system_matrix(N, **FRAME)
    product = median_seconds(lambda: a @ x)
    forward = figures["forward", cores]
    print(f"system_matrix({N}, grid_res=64): {build * 1e3:.1f} ms to build, {product * 1e3:.2f} ms per product")
    for k in (1, 10, 100):
        scipy_total = build + k * product
        ours = k * forward
        print(f"{k:3} products: scipy with construction {scipy_total * 1e3:9.1f} ms, "
              f"Projector.forward {ours * 1e3:9.1f} ms, ratio scipy / Projector {scipy_total / ours:.2f}")


if __name__ == "__main__":
    main()
