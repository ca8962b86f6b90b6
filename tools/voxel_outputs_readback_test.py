#!/usr/bin/python3
"""The voxel outputs of quorvex-render as numpy and scipy read them back.

Runs the program on frames of its own choosing and checks that the Matrix Market file
(scipy.io.mmread) holds the CSV's entries, that both .npy files (numpy.load) are n x n
float32 arrays holding the --hits chords and the CSV's sums, that a volume indexed
[z, y, x] multiplies directly, and that each line integral is the line's length inside
the cube, worked out here on its own. Exits 77 (skipped) without numpy or scipy.

Usage: voxel_outputs_readback_test.py QUORVEX_RENDER
"""
import csv
import math
import os
import subprocess
import sys
import tempfile

try:
    import numpy as np
    import scipy.io
except ImportError as e:
    print(f"skipped: numpy and scipy are needed to read the files back ({e}); "
          "install python3-numpy and python3-scipy")
    sys.exit(77)

PROGRAM = sys.argv[1]

# (settings, N): a swung bundle, and the frame whose ray (3, 3) leaves the cube through
# the edge y = z = 100: one hit, no chord, yet half of |(200, 100, 100)| inside the cube.
FRAMES = [
    (["--grid-res", "8", "--focal-z", "30", "--focal-y", "20", "--focal-x", "10",
      "--focal-dist", "300", "--grid-size", "500", "--grid-dist", "100"], 16),
    (["--grid-size", "500", "--grid-dist", "0"], 8),
    (["--grid-res", "3"], 1),
]


def inside_length(f, g):
    """The length of the line through f and g inside the box [-100, 100]^3, in double."""
    lo, hi = -math.inf, math.inf
    for a in range(3):
        d = g[a] - f[a]
        if d == 0:
            if not -100 <= f[a] < 100:
                return 0.0
            continue
        t0, t1 = (-100 - f[a]) / d, (100 - f[a]) / d
        lo, hi = max(lo, min(t0, t1)), min(hi, max(t0, t1))
    if not lo < hi:
        return 0.0
    return (hi - lo) * math.dist(f, g)


def check(settings, N, folder):
    files = {name: os.path.join(folder, name) for name in
             ("h.csv", "v.csv", "m.mtx", "p.npy", "l.npy")}
    subprocess.run([PROGRAM, *settings, "--voxels", str(N), "--hits", files["h.csv"],
                    "--voxel-paths", files["v.csv"], "--system-matrix", files["m.mtx"],
                    "--projection-data", files["p.npy"], "--line-integrals", files["l.npy"]],
                   check=True)
    with open(files["h.csv"], newline="") as f:
        hits = list(csv.DictReader(f))
    n = math.isqrt(len(hits))
    assert n * n == len(hits), len(hits)
    with open(files["v.csv"], newline="") as f:
        reader = csv.reader(f)
        assert next(reader) == ["row", "column", "step", "i", "j", "k", "length"]
        steps = [tuple(int(x) for x in r[:6]) + (np.float32(r[6]),) for r in reader]

    # The matrix: entry for entry the CSV's lines, in their order, indices from 0 here.
    m = scipy.io.mmread(files["m.mtx"])
    assert m.shape == (n * n, N ** 3), m.shape
    assert m.nnz == len(steps), (m.nnz, len(steps))
    rays = np.array([r * n + c for r, c, *_ in steps], dtype=np.int64)
    voxels = np.array([(k * N + j) * N + i for _, _, _, i, j, k, _ in steps], dtype=np.int64)
    lengths = np.array([s[6] for s in steps], dtype=np.float32)
    assert np.array_equal(m.row, rays)
    assert np.array_equal(m.col, voxels)
    assert np.array_equal(m.data.astype(np.float32), lengths)
    with open(files["m.mtx"]) as f:
        comments = [line for line in f if line.startswith("%")]
    assert f"ray grid n = {n}, voxel grid N = {N}" in "".join(comments), comments
    # Steps count from 0 along each ray.
    previous = None
    for r, c, step, *_ in steps:
        same_ray = previous is not None and previous[:2] == (r, c)
        assert step == (previous[2] + 1 if same_ray else 0), (r, c, step)
        previous = (r, c, step)

    # The chords' array: --hits's chord, 0 where a ray has none.
    p = np.load(files["p.npy"])
    assert p.dtype == np.float32 and p.shape == (n, n), (p.dtype, p.shape)
    for h in hits:
        expected = np.float32(h["chord"]) if h["chord"] else np.float32(0)
        assert p[int(h["row"]), int(h["column"])] == expected, h

    # The line integrals: the CSV's lengths per ray added in double, rounded once.
    integrals = np.load(files["l.npy"])
    assert integrals.dtype == np.float32 and integrals.shape == (n, n)
    sums = np.zeros(n * n)
    for r, c, *_, length in steps:
        sums[r * n + c] += float(length)
    assert np.array_equal(integrals.ravel(), sums.astype(np.float32))

    # Within rounding, each is the line's length inside the cube.
    for h in hits:
        f = tuple(float(h[k]) for k in ("focal_x", "focal_y", "focal_z"))
        g = tuple(float(h[k]) for k in ("grid_x", "grid_y", "grid_z"))
        got = integrals[int(h["row"]), int(h["column"])]
        assert abs(got - inside_length(f, g)) < 1e-3, (h["row"], h["column"], got)

    # A volume of shape (N, N, N) indexed [z, y, x] multiplies as it is: x + 2y + 3z per
    # voxel gives each ray the sum of its lengths times that.
    z, y, x = np.indices((N, N, N))
    volume = (x + 2 * y + 3 * z).astype(np.float64)
    weighted = np.zeros(n * n)
    for r, c, _, i, j, k, length in steps:
        weighted[r * n + c] += float(length) * (i + 2 * j + 3 * k)
    matrix = m.tocsr().astype(np.float32).astype(np.float64)  # the stored floats
    assert np.allclose(matrix @ volume.ravel(), weighted, rtol=1e-12, atol=1e-9)
    return p, integrals


def main():
    with tempfile.TemporaryDirectory() as folder:
        for settings, N in FRAMES:
            p, integrals = check(settings, N, folder)
            if settings == FRAMES[1][0]:
                # Ray (3, 3) leaves through the edge y = z = +100: its chord and its line
                # integral are the same length.
                assert abs(p[3, 3] - math.sqrt(60000) / 2) < 1e-3, p[3, 3]
                assert abs(integrals[3, 3] - math.sqrt(60000) / 2) < 1e-3, integrals[3, 3]
    print("read back: the matrix, the CSV and both arrays agree")


main()
