"""Exact voxel paths in rational arithmetic, for the tests that hold the walks to them.

exact_path works any box's path out with Python's Fraction: the planes at their real
values, every crossing sorted exactly, clipped to the segment's parameters 0 ... 1 unless
the whole line is asked for, each piece's voxel at its midpoint, and its length's nearest
float32 found by comparing squares with the midpoints between floats.
"""
import struct
from fractions import Fraction


def f32(x):
    """x rounded to the nearest float32, as a Python float."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def f32_step(v, up):
    """The float32 next to v, upwards or downwards."""
    if v == 0:
        tiny = struct.unpack("<f", struct.pack("<I", 1))[0]
        return tiny if up else -tiny
    bits = struct.unpack("<I", struct.pack("<f", abs(v)))[0]
    bits += 1 if (v > 0) == up else -1
    step = struct.unpack("<f", struct.pack("<I", bits))[0]
    return step if v > 0 else -step


def nearest_f32_of_sqrt(square):
    """The float32 nearest to sqrt(square) (square a positive Fraction), ties to even."""
    v = f32(float(square) ** 0.5)

    def compare(m):  # sign of sqrt(square) - m
        if m < 0:
            return 1
        d = square - Fraction(m) ** 2
        return (d > 0) - (d < 0)

    def odd(x):
        return struct.unpack("<I", struct.pack("<f", x))[0] & 1

    while True:
        up = f32_step(v, True)
        c = compare((Fraction(v) + Fraction(up)) / 2)
        if c > 0 or (c == 0 and odd(v)):
            v = up
            continue
        down = f32_step(v, False)
        c = compare((Fraction(v) + Fraction(down)) / 2)
        if c < 0 or (c == 0 and odd(v)):
            v = down
            continue
        return v


def exact_path(lo, hi, n, s, t, line):
    """The path from s towards t as (i, j, k, length) tuples."""
    f = [Fraction(v) for v in s]
    d = [Fraction(b) - a for a, b in zip(f, t)]
    planes = [[Fraction(lo[a]) + (Fraction(hi[a]) - Fraction(lo[a])) * k / n[a]
               for k in range(n[a] + 1)] for a in range(3)]
    fixed = [None] * 3
    first, last = (None, None) if line else (Fraction(0), Fraction(1))
    cuts = []
    for a in range(3):
        p = planes[a]
        if d[a] == 0:
            if not (p[0] <= f[a] < p[-1]):
                return []
            fixed[a] = max(k for k in range(n[a]) if p[k] <= f[a])
            continue
        at = [(x - f[a]) / d[a] for x in p]
        enter, leave = (at[0], at[-1]) if d[a] > 0 else (at[-1], at[0])
        first = enter if first is None else max(first, enter)
        last = leave if last is None else min(last, leave)
        cuts += at[1:-1]
    if first is None or first >= last:
        return []
    points = sorted({first, last} | {c for c in cuts if first < c < last})
    norm2 = sum(x * x for x in d)
    path = []
    for a, b in zip(points, points[1:]):
        mid = (a + b) / 2
        idx = []
        for ax in range(3):
            if fixed[ax] is not None:
                idx.append(fixed[ax])
            else:
                x = f[ax] + mid * d[ax]
                idx.append(max(k for k in range(n[ax]) if planes[ax][k] <= x))
        path.append((*idx, nearest_f32_of_sqrt((b - a) ** 2 * norm2)))
    return path
