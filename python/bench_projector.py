#!/usr/bin/python3
"""The projector's speed, as ratios taken within one run:

- the benchmark frame (64 x 64 rays, the frame of BM_VoxelPaths) on a 128-grid: forward and
  back in nanoseconds per path entry, on one thread and on every core; beside it
  BM_VoxelPaths/Exact/128 of quorvex_bench per entry when its path is given, and what a
  user would do instead: system_matrix(...) @ x with scipy, the matrix's construction
  counted, over 1, 10 and 100 products;
- a circular cone beam (VolumeGeometry(N), 60 views onto 64 x 64 pixels that take in the
  whole volume) at N = 128, 256 and 512, for one view and for all 60, on one thread: back
  per entry over forward per entry, back writing into out= and back allocating its volume;
- back of that scan at N = 256 on 2 threads over 1 thread;
- 30 iterations of scipy's LSQR at N = 64 over 360 views: on the Projector's
  as_linear_operator() against the stacked CSR of system_matrix, its construction counted;
- forward per entry over plastimatch's exact DRR (its Siddon walk) on the same rays and
  volume, where plastimatch is installed.

    PYTHONPATH=build/python python3 python/bench_projector.py [build/bench/quorvex_bench] [--quick]

--quick runs every part on tiny sizes in a few seconds, to see that the script still works;
its figures mean nothing. Each figure is the median of several runs, the runs of the
figures a ratio compares taken in turn so that a change of the machine's load falls on
both; the load average is printed with each part, and the whole run's time at the end."""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Run as python/bench_projector.py, Python puts python/ first on the path, where quorvex/
# is the package's source without its extension: the built package must be found instead.
if sys.path and os.path.abspath(sys.path[0]) == os.path.dirname(os.path.abspath(__file__)):
    del sys.path[0]

import numpy as np

import quorvex

FRAME = {"grid_res": 64}
SOURCE_ORIGIN, ORIGIN_DETECTOR = 500.0, 250.0
# The cube's corners turn on a circle of radius 100 sqrt(2) about z; seen from the source
# 500 away and magnified by 750 / 500 onto the detector, the cube's shadow reaches 221
# from the detector's centre across and 209 up and down, at any angle: 64 pixels of 7.2
# (the outermost centred 226.8 out) take it all in, so every ray that meets the volume is
# measured and the outer ring of pixels stays empty.
DETECTOR_SIDE = 64 * 7.2


class Sizes:
    """The sizes of one run: the full run's, or --quick's tiny ones."""

    def __init__(self, quick):
        self.repeats = 3 if quick else 9
        self.frame_n = 64 if quick else 128
        self.products = (1, 10) if quick else (1, 10, 100)
        self.cone_ns = (16, 32) if quick else (128, 256, 512)
        self.views = 6 if quick else 60
        self.pixels = 16 if quick else 64
        self.threads_n = 32 if quick else 256
        self.lsqr_n, self.lsqr_views, self.lsqr_iterations = (16, 36, 30) if quick else (64, 360, 30)
        self.plastimatch_ns = (16,) if quick else (128, 256)


def load():
    return "load average " + " ".join(f"{x:.2f}" for x in os.getloadavg())


def medians(calls, repeats):
    """The median seconds of each call, the calls run in turn repeats times over."""
    times = [[] for _ in calls]
    for _ in range(repeats):
        for call, spent in zip(calls, times):
            start = time.perf_counter()
            call()
            spent.append(time.perf_counter() - start)
    return [statistics.median(spent) for spent in times]


def median_seconds(call, repeats):
    return medians([call], repeats)[0]


def cone_views(count, pixels):
    """count views evenly round the circle, starting from the source on +x (angle 180) and
    turning the other way from circular()'s angles: plastimatch's k-th view, -N 360 / count."""
    angles = 180 - (360 / count) * np.arange(count)
    return quorvex.circular(angles, SOURCE_ORIGIN, ORIGIN_DETECTOR, (pixels, pixels), DETECTOR_SIDE / pixels)


def ns_per(entries, seconds):
    return seconds / entries * 1e9


def cone_entries(geometry, views, pixels):
    """The path entries of the views' rays, counted a view at a time: a 512-grid's 60 views
    would take gigabytes at once."""
    return sum(len(quorvex.voxel_paths(geometry, views=views[v:v + 1], detector=(pixels, pixels)))
               for v in range(len(views)))


def cpp_exact_ns_per_entry(bench, n, repeats):
    out = subprocess.run([bench, f"--benchmark_filter=BM_VoxelPaths/Exact/{n}$",
                          "--benchmark_format=json", f"--benchmark_repetitions={repeats}"],
                         check=True, stdout=subprocess.PIPE, env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"]
    return runs[0]["per_entry"] * 1e9


def frame_part(sizes, bench):
    n, cores = sizes.frame_n, os.cpu_count()
    entries = len(quorvex.voxel_paths(n, **FRAME))
    rng = np.random.default_rng(1)
    volume = rng.random((n, n, n), dtype=np.float32)
    projection = rng.random((64, 64), dtype=np.float32)
    print(f"== the frame: 64 x 64 rays, N = {n}: {entries} path entries; {cores} cores; {load()}")
    figures = {}
    for threads in (1, cores):
        p = quorvex.Projector(n, threads=threads, **FRAME)
        for name, call in (("forward", lambda: p.forward(volume)), ("back", lambda: p.back(projection))):
            seconds = median_seconds(call, sizes.repeats)
            figures[name, threads] = seconds
            print(f"{name:8} {threads} thread(s): {seconds * 1e3:8.2f} ms, {seconds / entries * 1e9:6.2f} ns per entry")
    for name in ("forward", "back"):
        print(f"{name}: {cores} threads / 1 thread speed-up {figures[name, 1] / figures[name, cores]:.2f}")
    if bench:
        cpp = cpp_exact_ns_per_entry(bench, n, sizes.repeats)
        print(f"BM_VoxelPaths/Exact/{n}: {cpp:.2f} ns per entry")
        for name in ("forward", "back"):
            print(f"{name} 1 thread / BM_VoxelPaths/Exact per entry: "
                  f"{figures[name, 1] / entries * 1e9 / cpp:.2f}")
    try:
        import scipy.sparse  # noqa: F401
    except ImportError:
        print("no scipy: the comparison with system_matrix @ x is left out")
        return
    x = volume.ravel()
    build = median_seconds(lambda: quorvex.system_matrix(n, **FRAME), 3)
    a = quorvex.system_matrix(n, **FRAME)
    product = median_seconds(lambda: a @ x, sizes.repeats)
    forward = figures["forward", cores]
    print(f"system_matrix({n}, grid_res=64): {build * 1e3:.1f} ms to build, {product * 1e3:.2f} ms per product")
    for k in sizes.products:
        scipy_total = build + k * product
        ours = k * forward
        print(f"{k:3} products: scipy with construction {scipy_total * 1e3:9.1f} ms, "
              f"Projector.forward {ours * 1e3:9.1f} ms, ratio scipy / Projector {scipy_total / ours:.2f}")


def back_over_forward_part(sizes):
    pixels = sizes.pixels
    print(f"\n== back / forward per entry, one thread: cone beam onto {pixels} x {pixels} pixels "
          f"covering VolumeGeometry(N); {load()}")
    for n in sizes.cone_ns:
        geometry = quorvex.VolumeGeometry(n)
        volume = np.random.default_rng(2).random((n, n, n), dtype=np.float32)
        all_views = cone_views(sizes.views, pixels)
        for views in (all_views[:1], all_views):
            p = quorvex.Projector(geometry, threads=1, views=views, detector=(pixels, pixels))
            projection = p.forward(volume)
            out_projection, out_volume = np.empty_like(projection), np.empty_like(volume)
            entries = cone_entries(geometry, views, pixels)
            repeats = sizes.repeats if len(views) == 1 or n <= 256 else 3
            forward, back_out, back_fresh = medians(
                [lambda: p.forward(volume, out=out_projection), lambda: p.back(projection, out=out_volume),
                 lambda: p.back(projection)], repeats)
            print(f"N = {n:3}, {len(views):2} view(s), {entries:9} entries: forward {ns_per(entries, forward):6.2f}, "
                  f"back out= {ns_per(entries, back_out):6.2f}, back fresh {ns_per(entries, back_fresh):6.2f} ns per entry; "
                  f"back / forward: out= {back_out / forward:.2f}, fresh {back_fresh / forward:.2f}")
        del volume, out_volume
    print(load())


def threads_part(sizes):
    n, pixels = sizes.threads_n, sizes.pixels
    geometry = quorvex.VolumeGeometry(n)
    views = cone_views(sizes.views, pixels)
    one = quorvex.Projector(geometry, threads=1, views=views, detector=(pixels, pixels))
    two = quorvex.Projector(geometry, threads=2, views=views, detector=(pixels, pixels))
    projection = one.forward(np.random.default_rng(3).random((n, n, n), dtype=np.float32))
    out = np.empty((n, n, n), np.float32)
    print(f"\n== back into out= on 1 and {two.threads} threads: N = {n}, {len(views)} views; {load()}")
    t1, t2 = medians([lambda: one.back(projection, out=out), lambda: two.back(projection, out=out)], sizes.repeats)
    print(f"back 1 thread {t1 * 1e3:.1f} ms, {two.threads} threads {t2 * 1e3:.1f} ms: "
          f"{two.threads} threads / 1 thread {t2 / t1:.2f}, speed-up {t1 / t2:.2f}; {load()}")


def available_bytes():
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemAvailable:"):
                return int(line.split()[1]) * 1024
    return 2 ** 31


def lsqr_part(sizes):
    from scipy.sparse.linalg import lsqr
    n, pixels, iterations = sizes.lsqr_n, sizes.pixels, sizes.lsqr_iterations
    geometry = quorvex.VolumeGeometry(n)
    views = cone_views(sizes.lsqr_views, pixels)
    projectors = {threads: quorvex.Projector(geometry, threads=threads, views=views, detector=(pixels, pixels))
                  for threads in (1, None)}
    # float32 data keeps every vector of LSQR in float32 on both sides: the operator's own
    # type, and the CSR's, which would otherwise be copied to float64 at each product.
    b = projectors[1].forward(np.random.default_rng(4).random((n, n, n), dtype=np.float32)).ravel()
    # Up to half of the memory free now, where the matrix needs more than the default 2 GiB.
    max_bytes = max(2 ** 31, available_bytes() // 2)
    print(f"\n== LSQR, {iterations} iterations: N = {n}, {len(views)} views of {pixels} x {pixels} pixels; {load()}")
    solutions = {}

    def with_operator(threads):
        solutions[threads] = lsqr(projectors[threads].as_linear_operator(), b, iter_lim=iterations, atol=0, btol=0)[0]

    def with_csr():
        a = quorvex.system_matrix(geometry, max_bytes=max_bytes, views=views, detector=(pixels, pixels))
        solutions["csr"] = lsqr(a, b, iter_lim=iterations, atol=0, btol=0)[0]
        solutions["nnz"] = a.nnz

    repeats = 3 if sizes.lsqr_n <= 16 else 1
    t_every, t_one, t_csr = medians([lambda: with_operator(None), lambda: with_operator(1), with_csr], repeats)
    build = median_seconds(lambda: quorvex.system_matrix(geometry, max_bytes=max_bytes, views=views,
                                                         detector=(pixels, pixels)), 1)
    cores = projectors[None].threads
    gap = np.linalg.norm(solutions[None] - solutions["csr"]) / np.linalg.norm(solutions["csr"])
    print(f"stacked CSR: {solutions['nnz']} entries, {solutions['nnz'] * 8 / 2 ** 30:.2f} GiB of data and "
          f"indices; its construction alone {build:.2f} s (max_bytes {max_bytes / 2 ** 30:.1f} GiB)")
    print(f"LSQR on the operator, {cores} threads: {t_every:.2f} s; 1 thread: {t_one:.2f} s; "
          f"on the CSR, construction included: {t_csr:.2f} s")
    print(f"operator / CSR: {cores} threads {t_every / t_csr:.2f}, 1 thread {t_one / t_csr:.2f} "
          f"(solutions apart by {gap:.1e} relative); {load()}")


def write_mha(path, volume, spacing_xyz, offset_xyz):
    """A MetaImage of float32 voxels indexed [z, y, x]; Offset is the first voxel's centre."""
    nz, ny, nx = volume.shape
    header = ("ObjectType = Image\nNDims = 3\nBinaryData = True\nBinaryDataByteOrderMSB = False\n"
              "CompressedData = False\nTransformMatrix = 1 0 0 0 1 0 0 0 1\n"
              "Offset = {} {} {}\nElementSpacing = {} {} {}\n".format(*offset_xyz, *spacing_xyz)
              + f"DimSize = {nx} {ny} {nz}\nElementType = MET_FLOAT\nElementDataFile = LOCAL\n")
    with open(path, "wb") as f:
        f.write(header.encode("ascii"))
        f.write(np.ascontiguousarray(volume, "<f4").tobytes())


def plastimatch_drr(folder, n, views, pixels):
    """Runs plastimatch's exact DRR of folder/volume.mha as cone_views(views, pixels) sees
    the volume; returns its views in quorvex's layout and the time of its own "Total time"
    line. The mapping of the two geometries is python/tests/test_plastimatch.py's, where it
    is checked ray by ray: its views turn from +x the other way, its panel's axes are both
    reversed, its lengths are in cm, and its walk needs a layer of zero voxels round the
    volume."""
    side = DETECTOR_SIDE
    words = subprocess.run(
        ["plastimatch", "drr", "-i", "exact", "-P", "none", "-t", "raw",
         "--sad", str(SOURCE_ORIGIN), "--sid", str(SOURCE_ORIGIN + ORIGIN_DETECTOR),
         "-r", f"{pixels} {pixels}", "-z", f"{side} {side}", "-a", str(views), "-N", str(360 / views),
         "-o", "0 0 0", "-O", os.path.join(folder, "view"), os.path.join(folder, "volume.mha")],
        check=True, stdout=subprocess.PIPE, text=True, cwd=folder).stdout
    stack = np.stack([np.fromfile(os.path.join(folder, f"view{k:04d}.raw"), "<f4").reshape(pixels, pixels)[::-1, ::-1]
                      for k in range(views)])
    total = re.findall(r"Total time:\s*([0-9.eE+-]+)", words)
    return stack * 10, float(total[-1]) if total else float("nan")


def plastimatch_part(sizes):
    if shutil.which("plastimatch") is None:
        print("\nplastimatch is not installed: the comparison with its exact DRR is left out")
        return
    pixels, count = sizes.pixels, sizes.views
    print(f"\n== forward / plastimatch drr -i exact per entry: {count} views onto {pixels} x {pixels}; {load()}")
    for n in sizes.plastimatch_ns:
        geometry = quorvex.VolumeGeometry(n)
        views = cone_views(count, pixels)
        volume = np.random.default_rng(5).uniform(0.5, 1.5, (n, n, n)).astype(np.float32)
        voxel = 200 / n
        entries = cone_entries(geometry, views, pixels)
        ours = {threads: quorvex.Projector(geometry, threads=threads, views=views, detector=(pixels, pixels))
                for threads in (1, None)}
        out = np.empty((count, pixels, pixels), np.float32)
        with tempfile.TemporaryDirectory() as folder:
            write_mha(os.path.join(folder, "volume.mha"), np.pad(volume, 1), (voxel,) * 3, (-100 - voxel / 2,) * 3)
            theirs, own_totals, cpu = [], [], []

            def peer():
                before = os.times()
                stack, total = plastimatch_drr(folder, n, count, pixels)
                after = os.times()
                theirs.append(stack)
                own_totals.append(total)
                cpu.append(after.children_user + after.children_system - before.children_user - before.children_system)

            t_one, t_every, t_peer = medians([lambda: ours[1].forward(volume, out=out),
                                              lambda: ours[None].forward(volume, out=out), peer],
                                             sizes.repeats if n <= 128 else 3)
        # The same rays? Compared where a ray crosses a third of the longest chord at least,
        # as the test does: where a ray only grazes the box, either program's rounding moves
        # a short length by a large part of itself.
        mine = ours[1].forward(volume).astype(np.float64)
        chord = ours[1].forward(np.ones_like(volume))
        compared = chord > chord.max() / 3
        relative = np.abs(mine - theirs[-1])[compared] / mine[compared]
        own = statistics.median(own_totals)
        cores = ours[None].threads
        print(f"N = {n}: {entries} entries; plastimatch {ns_per(entries, t_peer):.2f} ns per entry for the whole run "
              f"({t_peer:.2f} s wall, {statistics.median(cpu):.2f} s CPU), {ns_per(entries, own):.2f} by its own "
              f"'Total time' ({own:.2f} s); rays apart by {np.median(relative):.1e} median, {relative.max():.1e} at most")
        print(f"  forward 1 thread {ns_per(entries, t_one):.2f}, {cores} threads {ns_per(entries, t_every):.2f} ns per entry; "
              f"forward / plastimatch's whole run: 1 thread {t_one / t_peer:.3f}, {cores} threads {t_every / t_peer:.3f}; "
              f"/ its 'Total time': 1 thread {t_one / own:.3f}, {cores} threads {t_every / own:.3f}")
    print(load())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("bench", nargs="?", help="quorvex_bench, for BM_VoxelPaths/Exact per entry")
    parser.add_argument("--quick", action="store_true", help="tiny sizes: a smoke test, figures meaningless")
    args = parser.parse_args()
    sizes = Sizes(args.quick)
    start = time.perf_counter()
    print(f"{'quick run (tiny sizes): ' if args.quick else ''}{os.cpu_count()} cores; {load()}")
    frame_part(sizes, args.bench)
    back_over_forward_part(sizes)
    threads_part(sizes)
    try:
        import scipy.sparse  # noqa: F401
    except ImportError:
        print("\nno scipy: LSQR on the operator and on system_matrix is left out")
    else:
        lsqr_part(sizes)
    plastimatch_part(sizes)
    print(f"\nwhole run {time.perf_counter() - start:.1f} s; {load()}")


if __name__ == "__main__":
    main()
