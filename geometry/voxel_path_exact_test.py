#!/usr/bin/env python3
"""Holds VoxelPath to exact rational arithmetic on lines double precision cannot decide.

Usage: voxel_path_exact_test.py PRINTER

PRINTER reads "Fx Fy Fz Gx Gy Gz N" lines and prints each path as "i j k length" groups
(voxel_path_print_test.cpp). Every line here is worked out again with Python's Fraction:
the crossings of every plane sorted exactly, each piece's voxel at its midpoint, and its
length's nearest float found by comparing squares with the midpoints between floats. The
lines are those where rounding bites: focal points far away (all crossings within one
double of each other), tiny and subnormal coordinates beside large ones, exact edge and
corner crossings, grids whose planes are no floats, and random lines of ordinary size.
"""
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import exact_paths  # noqa: E402
from exact_paths import f32  # noqa: E402


def exact_path(F, G, N):
    return exact_paths.exact_path((-100.0,) * 3, (100.0,) * 3, (N,) * 3, F, G, line=True)


def cases():
    rng = random.Random(1215)
    out = []
    # Far focal points: every crossing parameter within a few doubles of 1.
    for far in (1e12, 3e20, -7e30):
        for _ in range(6):
            F = (f32(far * rng.uniform(0.5, 1)), f32(rng.uniform(-1, 1) * abs(far) / 3), f32(far / 2))
            G = tuple(f32(rng.uniform(-90, 90)) for _ in range(3))
            out.append((F, G, rng.choice([2, 3, 7, 16, 33])))
    # Tiny and subnormal coordinates beside ordinary ones.
    for tiny in (1e-20, 1e-38, 1e-45, -3e-42):
        for _ in range(6):
            F = (f32(tiny), f32(-150.0), f32(tiny * rng.uniform(-5, 5)))
            G = (f32(rng.uniform(-1, 1) * 60), f32(150.0 + tiny), f32(rng.uniform(-99, 99)))
            out.append((F, G, rng.choice([3, 5, 6, 64])))
    # Exact edges and corners: through a grid point E along an integer direction.
    for _ in range(40):
        N = rng.choice([2, 4, 5, 8, 10, 25, 40])
        E = [rng.randint(0, N) * 200 / N - 100 for _ in range(3)]
        D = [rng.randint(-4, 4) for _ in range(3)]
        if D == [0, 0, 0]:
            D[0] = 1
        t = rng.randint(1, 90)
        F = tuple(f32(e - t * dv) for e, dv in zip(E, D))
        G = tuple(f32(e + 3 * dv) for e, dv in zip(E, D))
        out.append((F, G, N))
    # Ordinary random lines, some grids whose planes are no floats.
    for _ in range(60):
        F = tuple(f32(rng.uniform(-400, 400)) for _ in range(3))
        G = tuple(f32(rng.uniform(-120, 120)) for _ in range(3))
        out.append((F, G, rng.choice([1, 3, 6, 7, 12, 60])))
    return out


def main():
    printer = sys.argv[1]
    todo = cases()
    text = "".join(" ".join(float.hex(v) for v in F + G) + f" {N}\n" for F, G, N in todo)
    run = subprocess.run([printer], input=text, capture_output=True, text=True, check=True)
    lines = run.stdout.split("\n")
    failures = 0
    for (F, G, N), line in zip(todo, lines):
        words = line.split()
        got = [(int(words[s]), int(words[s + 1]), int(words[s + 2]), float.fromhex(words[s + 3]))
               for s in range(0, len(words), 4)]
        want = exact_path(F, G, N)
        if got != want:
            failures += 1
            print(f"F={F} G={G} N={N}\n  got  {got[:8]}\n  want {want[:8]}")
    nonempty = sum(1 for F, G, N in todo if exact_path(F, G, N))
    print(f"{len(todo)} lines ({nonempty} through the cube), {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
