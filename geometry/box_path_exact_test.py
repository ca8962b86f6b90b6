#!/usr/bin/env python3
"""Holds BoxPath to exact rational arithmetic: any box, double points, segments and lines.

Usage: box_path_exact_test.py PRINTER

PRINTER reads one case per line and prints its path (box_path_print_test.cpp). Every case
is worked out again with Python's Fraction: the box's planes at their real values, every
crossing sorted exactly, clipped to the segment's parameters 0 ... 1 unless the whole line
is asked for, each piece's voxel at its midpoint, its length's nearest float found by
comparing squares. The cases are those where rounding bites: boxes whose planes are no
doubles and lie far from 0, anisotropic grids, points on planes, edges and corners,
segments that start or end inside a voxel or exactly on a plane, far sources, tiny
coordinates, and numbers outside the exact range, which must be refused.
"""
import os
import random
import subprocess
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from exact_paths import exact_path  # noqa: E402


def in_exact_range(v):
    return v == 0 or 1e-30 <= abs(v) <= 1e30


def cases():
    rng = random.Random(20261218)
    out = []

    def box():
        kind = rng.randrange(4)
        n = tuple(rng.choice([1, 2, 3, 5, 7, 16, 33]) for _ in range(3))
        if kind == 0:  # the cube
            return (-100.0,) * 3, (100.0,) * 3, n
        if kind == 1:  # anisotropic, planes that are no doubles
            lo = tuple(rng.uniform(-50, 0) for _ in range(3))
            return lo, tuple(x + rng.uniform(0.1, 80) for x in lo), n
        if kind == 2:  # far from 0, narrow
            lo = tuple(rng.choice([1e6, -3e8, 12345.678]) + rng.uniform(0, 1) for _ in range(3))
            return lo, tuple(x + rng.uniform(0.01, 2) for x in lo), n
        return (0.0, -1e-3, 0.1), (0.3, 1e-3, 0.1 + 1e-9), n  # tiny and uneven

    def point_in(lo, hi, spread=1.5):
        return tuple(a + (b - a) * rng.uniform(-spread, 1 + spread) for a, b in zip(lo, hi))

    def grid_point(lo, hi, n):  # a plane crossing point of every axis: edges, corners
        return tuple(float(Fraction(a) + (Fraction(b) - Fraction(a)) * rng.randint(0, m) / m)
                     for a, b, m in zip(lo, hi, n))

    for _ in range(120):
        lo, hi, n = box()
        out.append((lo, hi, n, point_in(lo, hi), point_in(lo, hi), rng.random() < 0.3))
    for _ in range(60):  # through edges and corners, as near as doubles get
        lo, hi, n = box()
        E = grid_point(lo, hi, n)
        D = [rng.randint(-3, 3) * (b - a) / m for a, b, m in zip(lo, hi, n)]
        if not any(D):
            D[0] = (hi[0] - lo[0]) / n[0]
        s = tuple(e - 2.5 * x for e, x in zip(E, D))
        t = tuple(e + rng.choice([0, 1, 1.5]) * x for e, x in zip(E, D))
        out.append((lo, hi, n, s, t, rng.random() < 0.5))
    for _ in range(30):  # segments that start or end exactly on a plane, or inside a voxel
        lo, hi, n = box()
        s = grid_point(lo, hi, n) if rng.random() < 0.5 else point_in(lo, hi, 0)
        t = point_in(lo, hi, 0.2)
        out.append((lo, hi, n, s, t, False))
    for far in (1e12, -3e20, 9e29):  # far sources: crossings within a few doubles of 1
        for _ in range(4):
            lo, hi, n = box()
            s = (far, far * rng.uniform(-0.3, 0.3), far / 7)
            out.append((lo, hi, n, s, point_in(lo, hi, 0), True))
    for bad in (float("nan"), float("inf"), 1e31, 1e-31, -2e30):  # refused
        lo, hi, n = box()
        out.append((lo, hi, n, (bad, 0.0, 0.0), point_in(lo, hi), False))
    return out


def main():
    printer = sys.argv[1]
    todo = cases()
    text = "".join(" ".join(float.hex(v) for v in lo + hi) + " " + " ".join(map(str, n)) + " "
                   + " ".join(float.hex(v) for v in s + t) + (" L\n" if line else " S\n")
                   for lo, hi, n, s, t, line in todo)
    run = subprocess.run([printer], input=text, capture_output=True, text=True, check=True)
    lines = run.stdout.split("\n")
    failures = through = 0
    for (lo, hi, n, s, t, line), printed in zip(todo, lines):
        refused = not all(in_exact_range(v) for v in s + t)
        want = None if refused else exact_path(lo, hi, n, s, t, line)
        if printed.strip() == "refused":
            got = None
        else:
            words = printed.split()
            got = [(int(words[k]), int(words[k + 1]), int(words[k + 2]),
                    float.fromhex(words[k + 3])) for k in range(0, len(words), 4)]
        through += bool(want)
        if got != want:
            failures += 1
            print(f"lo={lo} hi={hi} n={n} s={s} t={t} line={line}\n"
                  f"  got  {None if got is None else got[:8]}\n"
                  f"  want {None if want is None else want[:8]}")
    print(f"{len(todo)} cases ({through} through the box), {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
