"""A scanner's geometry: forward of ones against each ray's exact length through the box in
rational arithmetic, a hot voxel that a swapped or flipped axis would miss, the frame's rays
through the geometry projector, segments against lines, pickling, the trajectories'
conventions, the matrix and the paths against forward, and the mistakes refused."""
import pickle
import random
import warnings
from fractions import Fraction

import numpy as np
import pytest

import quorvex


def pixel_centre(view, rows, cols, r, c):
    """A pixel's centre as the module works it out: (centre + cu u) + rv v, in double."""
    cu, rv = c - 0.5 * (cols - 1), r - 0.5 * (rows - 1)
    return [(view[3 + a] + cu * view[6 + a]) + rv * view[9 + a] for a in range(3)]


def exact_length(lo_xyz, hi_xyz, s, t, line):
    """The length of the segment s -> t (or the whole line) inside the box, in Fractions,
    squared: the clip is exact, the square root left to the comparison."""
    f = [Fraction(v) for v in s]
    d = [Fraction(b) - a for a, b in zip(f, t)]
    first, last = (None, None) if line else (Fraction(0), Fraction(1))
    for a in range(3):
        lo, hi = Fraction(lo_xyz[a]), Fraction(hi_xyz[a])
        if d[a] == 0:
            if not lo <= f[a] < hi:
                return Fraction(0)
            continue
        t0, t1 = (lo - f[a]) / d[a], (hi - f[a]) / d[a]
        enter, leave = min(t0, t1), max(t0, t1)
        first = enter if first is None else max(first, enter)
        last = leave if last is None else min(last, leave)
    if first is None or first >= last:
        return Fraction(0)
    return (last - first) ** 2 * sum(x * x for x in d)


def xyz(values):
    return tuple(reversed(values))


GEOMETRIES = [
    # (what, geometry keywords, how the rays are made)
    ("circular, offset and tilted, anisotropic", {"shape": (9, 7, 11), "lo": (-30, -45, -60), "hi": (20, 35, 50)},
     ("circular", dict(angles=[0, 17.5, 90, 200.25, -61], source_origin=400, origin_detector=150,
                       detector=(6, 8), pixel_size=(14, 19), offset=(7, -11), tilt=3.5))),
    ("helical, the source inside the box", {"shape": (6, 8, 10), "voxel_size": (8, 9, 12)},
     ("helical", dict(angles=[-30, 45.5, 123, 300], source_origin=30, origin_detector=200,
                      detector=(5, 7), pixel_size=20, pitch=17))),
    ("parallel beam", {"shape": (5, 6, 7), "lo": (-25, -30, -35), "hi": (25, 20, 40)},
     ("parallel", dict(angles=[0, 33, 90, 145.5], source_origin=500, origin_detector=100,
                       detector=(6, 6), pixel_size=(9, 11)))),
    ("rays given, segments", {"shape": (4, 9, 5), "lo": (0, -10, 3), "hi": (40, 80, 33)},
     ("given", dict(line=False))),
    ("rays given, lines", {"shape": (4, 9, 5), "lo": (0, -10, 3), "hi": (40, 80, 33)},
     ("given", dict(line=True))),
]


def make(kind, args):
    """The Projector's keywords for one of GEOMETRIES' ray forms."""
    if kind in ("circular", "helical"):
        return {"views": getattr(quorvex, kind)(**args), "detector": args["detector"]}
    if kind == "parallel":
        views = quorvex.circular(**args)
        views[:, :3] = views[:, 3:6] - views[:, :3]  # the direction in place of the source
        return {"directions": views, "detector": args["detector"]}
    rng = np.random.default_rng(27)
    sources = rng.uniform(-60, 100, (300, 3))
    targets = rng.uniform(-60, 100, (300, 3))
    return {"sources": sources, "targets": targets, **args}


def ray_ends(keywords, r):
    """Ray r's two points and whether its whole line counts."""
    if "sources" in keywords:
        return keywords["sources"][r], keywords["targets"][r], keywords["line"]
    rows, cols = keywords["detector"]
    views = keywords.get("views", keywords.get("directions"))
    view = views[r // (rows * cols)]
    centre = pixel_centre(view, rows, cols, r // cols % rows, r % cols)
    if "views" in keywords:
        return view[:3], centre, False
    return centre, [centre[a] + view[a] for a in range(3)], True


@pytest.mark.parametrize("what,box,rays", GEOMETRIES, ids=[g[0] for g in GEOMETRIES])
def test_forward_of_ones_is_each_rays_exact_length(what, box, rays):
    geometry = quorvex.VolumeGeometry(**box)
    keywords = make(*rays)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        p = quorvex.Projector(geometry, **keywords)
    out = p.forward(np.ones(geometry.shape, np.float32)).ravel()
    lo, hi = xyz(geometry.lo), xyz(geometry.hi)
    steps = sum(geometry.shape)
    inside = 0
    for r in random.Random(what).sample(range(out.size), min(out.size, 120)):
        s, t, line = ray_ends(keywords, r)
        square = exact_length(lo, hi, s, t, line)
        got = Fraction(float(out[r]))
        # Each step rounds once to float32 and the double sum once more.
        bound = Fraction(float(square) ** 0.5) * (steps + 2) * Fraction(1, 2 ** 24) + Fraction(1, 10 ** 9)
        assert (got - bound) ** 2 <= square <= (got + bound) ** 2 or (square == 0 and got == 0), (what, r)
        inside += square > 0
    assert inside > 20, what


def test_a_hot_voxel_is_met_where_it_lies():
    # Voxels 2 (z) x 10 (y) x 4 (x) units; the hot one at [k, j, i] = [2, 0, 3], its centre
    # (x, y, z) = (14, 5, 5).
    geometry = quorvex.VolumeGeometry((4, 3, 5), lo=(0, 0, 0), hi=(8, 30, 20))
    volume = np.zeros(geometry.shape, np.float32)
    volume[2, 0, 3] = 1
    sources = np.array([[-5, 5, 5], [14, -5, 5], [14, 5, -5], [5, 14, 5], [14, 5, 3], [5, 5, 14]], float)
    targets = sources.copy()
    for r, axis in enumerate([0, 1, 2, 2, 1, 0]):
        targets[r, axis] += 100
    p = quorvex.Projector(geometry, sources=sources, targets=targets)
    assert p.forward(volume).tolist() == [4, 10, 2, 0, 0, 0]
    back = p.back(np.array([1, 0, 0, 0, 0, 0], np.float32))
    assert back[2, 0, 3] == 4 and back.sum() == 20  # the ray along x crosses 5 voxels of 4


def test_the_frames_rays_through_the_geometry_are_the_frames_projector():
    settings = {"focal_z": 23, "focal_y": -31, "grid_size": 260, "grid_res": 9}
    sources, targets = quorvex.frame_rays(**settings)
    frame = quorvex.Projector(7, **settings)
    scanner = quorvex.Projector(quorvex.VolumeGeometry(7), sources=sources, targets=targets, line=True)
    rng = np.random.default_rng(3)
    x = rng.standard_normal((7, 7, 7)).astype(np.float32)
    y = rng.standard_normal((9, 9)).astype(np.float32)
    assert np.array_equal(scanner.forward(x).view(np.uint32), frame.forward(x).ravel().view(np.uint32))
    assert np.array_equal(scanner.back(y.ravel()).view(np.uint32), frame.back(y).view(np.uint32))
    rays = quorvex.rays(**settings)
    assert np.array_equal(sources, np.broadcast_to(rays["focal"], (81, 3)).astype(np.float64))
    assert np.array_equal(targets, rays["grid"].reshape(81, 3).astype(np.float64))


def test_a_scanner_measures_from_its_source_and_warns_for_a_line_behind_it():
    sources, targets = quorvex.frame_rays(focal_dist=50)
    centre = 12  # ray (2, 2) of the 5 x 5 grid
    ones = np.ones((4, 4, 4), np.float32)
    segment = quorvex.Projector(quorvex.VolumeGeometry(4), sources=sources, targets=targets)
    assert segment.forward(ones)[centre] == 150 and not segment.line
    with pytest.warns(UserWarning, match="behind"):
        line = quorvex.Projector(quorvex.VolumeGeometry(4), sources=sources, targets=targets, line=True)
    assert line.forward(ones)[centre] == 200 and line.line
    assert quorvex.Projector(4, focal_dist=50).forward(ones)[2, 2] == 200


def test_pickles_give_the_same_products():
    geometry = quorvex.VolumeGeometry((5, 6, 7), voxel_size=(3, 2, 1.5))
    assert pickle.loads(pickle.dumps(geometry)) == geometry
    views = quorvex.circular([0, 90, 181.5], 200, 100, (4, 5), 3)
    projectors = [quorvex.Projector(geometry, views=views, detector=(4, 5), threads=2),
                  quorvex.Projector(5, grid_res=6, focal_z=40)]
    for p in projectors:
        q = pickle.loads(pickle.dumps(p))
        assert repr(q) == repr(p)
        x = np.random.default_rng(1).random(p.shape[1], np.float32).reshape(
            geometry.shape if p.geometry else (5, 5, 5))
        assert np.array_equal(q.forward(x), p.forward(x))


def test_the_trajectories_turn_as_focal_z_and_stay_exact_at_quarter_turns():
    for angle in (0, 30, 90, -45, 135):
        v = quorvex.circular([angle], 500, 100, (1, 1), 1)[0]
        focal = quorvex.rays(focal_z=angle, focal_dist=500)["focal"]
        assert np.allclose(v[:3], focal, atol=1e-3), angle
    v = quorvex.circular([90, 450, 0], 500, 100, (3, 3), (2, 4), offset=(1, 0))
    assert v[0].tolist() == [0, -500, 0, 0, 100, 1, -4, 0, 0, 0, 0, 2]
    assert v[1].tolist() == v[0].tolist()
    h = quorvex.helical([0, 180, -360], 500, 100, (3, 3), 1, pitch=40)
    assert h[:, 2].tolist() == [0, 20, -40] and h[:, 5].tolist() == [0, 20, -40]


def test_the_matrix_and_the_paths_are_forwards_sums():
    scipy_sparse = pytest.importorskip("scipy.sparse")
    geometry = quorvex.VolumeGeometry((6, 5, 4), lo=(-20, -30, -10), hi=(25, 30, 15))
    keywords = {"views": quorvex.circular([10, 100], 120, 80, (3, 4), 9), "detector": (3, 4)}
    a = quorvex.system_matrix(geometry, **keywords)
    assert isinstance(a, scipy_sparse.csr_matrix) and a.shape == (24, 120)
    x = np.random.default_rng(2).random(120).astype(np.float32)
    forward = quorvex.Projector(geometry, **keywords).forward(x.reshape(6, 5, 4)).ravel()
    assert np.allclose(a @ x, forward, rtol=1e-6)
    paths = quorvex.voxel_paths(geometry, **keywords)
    assert len(paths) == a.nnz
    coo = a.tocoo()
    assert np.array_equal(paths["ray"], coo.row)
    assert np.array_equal((paths["k"] * 5 + paths["j"]) * 4 + paths["i"], coo.col)
    assert np.array_equal(paths["length"], coo.data)
    with pytest.raises(MemoryError, match="max_bytes"):
        quorvex.system_matrix(geometry, max_bytes=100, **keywords)


def test_the_same_bits_on_any_threads_and_as_an_operator():
    geometry = quorvex.VolumeGeometry((8, 8, 8))
    keywords = {"views": quorvex.circular(np.arange(0, 360, 40.0), 300, 200, (6, 6), 30), "detector": (6, 6)}
    x = np.random.default_rng(4).random((8, 8, 8), np.float32)
    one = quorvex.Projector(geometry, threads=1, **keywords)
    three = quorvex.Projector(geometry, threads=3, **keywords)
    assert np.array_equal(one.forward(x), three.forward(x))
    y = one.forward(x)
    assert np.array_equal(one.back(y), three.back(y))
    op = one.as_linear_operator()
    assert op.shape == (9 * 36, 512)
    assert np.array_equal(op.matvec(x.ravel()), y.ravel())


V = quorvex.circular([0], 300, 100, (2, 2), 1)


@pytest.mark.parametrize("call,error,message", [
    (lambda: quorvex.VolumeGeometry((0, 4, 4)), ValueError, "shape"),
    (lambda: quorvex.VolumeGeometry(4097), ValueError, "shape"),
    (lambda: quorvex.VolumeGeometry((4, 4)), ValueError, "shape"),
    (lambda: quorvex.VolumeGeometry(4, voxel_size=0), ValueError, "voxel_size"),
    (lambda: quorvex.VolumeGeometry(4, voxel_size=(1, -1, 1)), ValueError, "voxel_size"),
    (lambda: quorvex.VolumeGeometry(4, lo=(0, 0, 0), hi=(1, 0, 1)), ValueError, "lo is not below"),
    (lambda: quorvex.VolumeGeometry(4, lo=(0, 0, 0)), ValueError, "together"),
    (lambda: quorvex.VolumeGeometry(4, voxel_size=1, lo=0, hi=1), ValueError, "not both"),
    (lambda: quorvex.VolumeGeometry(4, lo=(0, 0, float("nan")), hi=1), ValueError, "NaN"),
    (lambda: quorvex.Projector(quorvex.VolumeGeometry(4), views=V, detector=(0, 2)), ValueError, "detector must be whole"),
    (lambda: quorvex.Projector(quorvex.VolumeGeometry(4), views=np.c_[V[:, :9], V[:, 6:9]], detector=(2, 2)),
     ValueError, "parallel"),
    (lambda: quorvex.Projector(quorvex.VolumeGeometry(4), views=np.where(V == 0, np.inf, V), detector=(2, 2)),
     ValueError, "NaN or infinite"),
    (lambda: quorvex.Projector(quorvex.VolumeGeometry(4), views=V[:, :11], detector=(2, 2)), ValueError,
     r"\(R, 12\).*\(1, 11\)"),
    (lambda: quorvex.Projector(quorvex.VolumeGeometry(4), views=V), TypeError, "detector="),
    (lambda: quorvex.Projector(quorvex.VolumeGeometry(4), views=V, detector=(2, 2), sources=V[:, :3]),
     TypeError, "sources="),
    (lambda: quorvex.Projector(quorvex.VolumeGeometry(4), views=V, detector=(2, 2), focal_z=3), TypeError,
     "unexpected keyword argument 'focal_z'"),
    (lambda: quorvex.Projector(quorvex.VolumeGeometry(4), sources=np.zeros((3, 3)), targets=np.ones((2, 3))),
     ValueError, r"\(3, 3\) and \(2, 3\)"),
    (lambda: quorvex.Projector(quorvex.VolumeGeometry(4), sources=[[1e31, 0, 0]], targets=[[0, 0, 0]])
     .forward(np.ones((4, 4, 4), np.float32)), ValueError, "1e-30 to 1e30"),
    (lambda: quorvex.Projector(quorvex.VolumeGeometry((2, 3, 4)), views=V, detector=(2, 2))
     .forward(np.ones((4, 3, 2), np.float32)), ValueError, r"\(2, 3, 4\).*\(4, 3, 2\)"),
    (lambda: quorvex.Projector(quorvex.VolumeGeometry(4), views=V, detector=(2, 2))
     .back(np.ones((2, 2), np.float32)), ValueError, r"\(1, 2, 2\).*\(2, 2\)"),
    (lambda: quorvex.Projector(quorvex.VolumeGeometry(4), views=V, detector=(2, 2), line=1), TypeError, "line"),
    (lambda: quorvex.circular([0], -1, 100, (2, 2), 1), ValueError, "source"),
    (lambda: quorvex.circular([0, float("nan")], 300, 100, (2, 2), 1), ValueError, "NaN"),
    (lambda: quorvex.circular([0], 300, 100, (2, 2), (1, 0)), ValueError, "pixel"),
    (lambda: quorvex.circular([0], 300, 100, (2, 2.5), 1), ValueError, "detector"),
])
def test_mistakes_are_refused(call, error, message):
    with pytest.raises(error, match=message):
        call()


def test_out_receives_the_product_and_is_returned():
    geometry = quorvex.VolumeGeometry((40, 36, 70))
    views = quorvex.circular([0, 45, 120], 300, 200, (5, 6), 30)
    for p in (quorvex.Projector(geometry, views=views, detector=(5, 6)), quorvex.Projector(9, grid_res=4)):
        volume_shape = geometry.shape if p.geometry else (9, 9, 9)
        x = np.random.default_rng(5).random(volume_shape, np.float32)
        y = p.forward(x)
        into = np.full(y.shape, np.nan, np.float32)
        assert p.forward(x, out=into) is into and np.array_equal(into, y)
        back = np.full(volume_shape, np.nan, np.float32)
        assert p.back(y, out=back) is back and np.array_equal(back, p.back(y))


OUT_P = quorvex.Projector(quorvex.VolumeGeometry((4, 5, 6)), views=quorvex.circular([0], 300, 100, (2, 3), 20),
                          detector=(2, 3))
OUT_Y = np.ones((1, 2, 3), np.float32)
OUT_V = np.ones((4, 5, 6), np.float32)


@pytest.mark.parametrize("call,message", [
    (lambda: OUT_P.back(OUT_Y, out=np.zeros((4, 5, 6))), "float32 array of shape \\(4, 5, 6\\) \\(got dtype float64\\)"),
    (lambda: OUT_P.back(OUT_Y, out=np.zeros((6, 5, 4), np.float32)), "\\(got shape \\(6, 5, 4\\)\\)"),
    (lambda: OUT_P.back(OUT_Y, out=[0.0] * 120), "\\(got list\\)"),
    (lambda: OUT_P.back(OUT_Y, out=np.zeros((6, 5, 4), np.float32).T), "C-contiguous"),
    (lambda: OUT_P.forward(OUT_V, out=OUT_V.reshape(-1)[:6].reshape(1, 2, 3)), "share memory with the volume"),
])
def test_a_wrong_out_is_refused(call, message):
    with pytest.raises(ValueError, match=message):
        call()


def test_a_read_only_out_is_refused():
    out = np.zeros((4, 5, 6), np.float32)
    out.setflags(write=False)
    with pytest.raises(ValueError, match="writeable"):
        OUT_P.back(OUT_Y, out=out)


def test_the_sinogram_operator_is_sinogram_and_its_transpose():
    s = dict(grid_res=12, focal_dist=400, grid_size=300, focal_y=10)
    angles = list(range(-180, 180, 24))
    op = quorvex.sinogram_operator(angles, voxels=20, **s)
    assert op.shape == (len(angles) * 144, 20 ** 3)
    rng = np.random.default_rng(8)
    x = rng.random((20, 20, 20), np.float32)
    ax = op.forward(x)
    assert np.array_equal(ax.view(np.uint32), quorvex.sinogram(angles, volume=x, **s).view(np.uint32))
    y = rng.random(ax.shape, np.float32)
    back = op.back(y)
    # Every frame's back, summed: the operator adds them all in double before one rounding.
    frames = sum(quorvex.Projector(20, focal_z=a, **s).back(y[k]).astype(np.float64)
                 for k, a in enumerate(angles))
    assert np.allclose(back, frames, rtol=1e-6, atol=1e-4)
    left, right = np.dot(ax.ravel(), y.ravel().astype(np.float64)), np.dot(x.ravel(), back.ravel().astype(np.float64))
    assert abs(left - right) <= 1e-6 * abs(left)
    again = pickle.loads(pickle.dumps(op))
    assert again.forward(x).shape == ax.shape and np.array_equal(again.back(y), back)
    with pytest.raises(TypeError, match="both"):
        quorvex.sinogram_operator(angles, voxels=20, focal_z=3)
    with pytest.raises(ValueError, match="at least one angle"):
        quorvex.sinogram_operator([], voxels=20)


def test_a_list_of_frames_is_one_operator_of_their_projectors():
    common = dict(grid_res=6, focal_dist=400)
    frames = [dict(focal_z=0), dict(focal_z=45, cam_y=30), dict(focal_x=90, grid_dist=0),
              dict(focal_dist=250)]
    op = quorvex.Projector(12, threads=2, frames=frames, **common)
    assert op.shape == (len(frames) * 36, 12 ** 3) and op.projection_shape == (len(frames), 6, 6)
    rng = np.random.default_rng(9)
    x = rng.random((12, 12, 12), np.float32)
    ax = op.forward(x)
    singles = [quorvex.Projector(12, threads=1, **{**common, **f}) for f in frames]
    for k, p in enumerate(singles):
        assert np.array_equal(ax[k].view(np.uint32), p.forward(x).view(np.uint32)), frames[k]
    y = rng.random(ax.shape, np.float32)
    back = op.back(y)
    summed = sum(p.back(y[k]).astype(np.float64) for k, p in enumerate(singles))
    assert np.allclose(back, summed, rtol=1e-6, atol=1e-4)
    left, right = np.dot(ax.ravel(), y.ravel().astype(np.float64)), np.dot(x.ravel(), back.ravel().astype(np.float64))
    assert abs(left - right) <= 1e-6 * abs(left)
    again = pickle.loads(pickle.dumps(op))
    assert np.array_equal(again.forward(x), ax) and again.projection_shape == op.projection_shape


@pytest.mark.parametrize("frames, error, message", [
    ([], ValueError, "at least one frame"),
    ([dict(grid_res=5), dict(grid_res=6)], ValueError, r"same grid_res \(frame 0 has 5, frame 1 has 6\)"),
    ([dict(focal_z=0), 7], TypeError, "frame 1 is <class 'int'>"),
    ("focal_z", TypeError, "sequence of dicts"),
    (5, TypeError, "sequence of dicts"),
    ([dict(focal_z=1000)], ValueError, "focal_z"),
    ([{"focal-z": 10}], TypeError, "'focal-z'"),
    ([dict(threads=2)], TypeError, "'threads'"),
])
def test_a_wrong_list_of_frames_is_refused(frames, error, message):
    with pytest.raises(error, match=message):
        quorvex.Projector(8, frames=frames)
