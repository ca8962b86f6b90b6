"""system_matrix against the .mtx, the projector against the matrix, the line integrals
and itself (adjoint, thread counts, the GIL), and sinogram against single frames."""
import threading
import time

import numpy as np
import pytest

import quorvex
from conftest import option_words, read_mtx

# A swung frame whose rays cross voxel edges, and the voxel grids it is checked on.
FRAME = {"focal_z": 23, "focal_y": -31, "grid_size": 260, "grid_res": 11}


def test_system_matrix_equals_mtx(cli):
    scipy_sparse = pytest.importorskip("scipy.sparse")
    folder = cli(*option_words(FRAME), "--voxels", "7", "--system-matrix", "a.mtx")
    shape, rows, cols, values = read_mtx(folder / "a.mtx")
    a = quorvex.system_matrix(7, **FRAME)
    assert isinstance(a, scipy_sparse.csr_matrix)
    assert a.dtype == np.float32 and a.shape == shape == (11 * 11, 7 ** 3)
    coo = a.tocoo()
    # The same entries in the same order: ray after ray, then along the path.
    assert np.array_equal(coo.row, rows) and np.array_equal(coo.col, cols)
    assert np.array_equal(coo.data.view(np.uint32), values.view(np.uint32))


def test_system_matrix_refuses_before_allocating():
    a = quorvex.system_matrix(5, grid_res=4)
    estimate = 8 * a.nnz + 4 * (16 + 1)
    assert quorvex.system_matrix(5, grid_res=4, max_bytes=estimate).nnz == a.nnz
    with pytest.raises(MemoryError, match=f"would take {estimate} bytes"):
        quorvex.system_matrix(5, grid_res=4, max_bytes=estimate - 1)
    # 64 x 64 rays on a 1024-grid: some 41 MB of entries, refused at 1 MB before any is made.
    start = time.perf_counter()
    with pytest.raises(MemoryError, match="more than max_bytes = 1000000"):
        quorvex.system_matrix(1024, grid_res=64, max_bytes=10 ** 6)
    assert time.perf_counter() - start < 60


def test_forward_of_ones_is_the_line_integrals(cli):
    folder = cli(*option_words(FRAME), "--voxels", "9", "--line-integrals", "l.npy")
    p = quorvex.Projector(9, **FRAME)
    got = p.forward(np.ones((9, 9, 9), np.float32))
    assert got.dtype == np.float32 and got.shape == (11, 11)
    assert np.array_equal(got.view(np.uint32), np.load(folder / "l.npy").view(np.uint32))


@pytest.mark.parametrize("voxels", [1, 6, 16])
def test_forward_and_back_agree_with_the_matrix(voxels):
    pytest.importorskip("scipy.sparse")
    rng = np.random.default_rng(voxels)
    p = quorvex.Projector(voxels, **FRAME)
    a = quorvex.system_matrix(voxels, **FRAME)
    assert p.shape == a.shape
    x = rng.random((voxels,) * 3, dtype=np.float32)
    y = rng.random((11, 11), dtype=np.float32)
    forward, back = p.forward(x), p.back(y)
    assert forward.dtype == back.dtype == np.float32
    assert back.shape == (voxels,) * 3
    # scipy adds in float32: the same sums within 1e-5 relative.
    np.testing.assert_allclose(forward.ravel(), a @ x.ravel(), rtol=1e-5, atol=1e-30)
    np.testing.assert_allclose(back.ravel(), a.T @ y.ravel(), rtol=1e-5, atol=1e-30)
    # Voxels no ray passes are 0 in both.
    assert np.array_equal(back.ravel() == 0, (a.T @ np.ones(121, np.float32)) == 0)


def test_back_is_the_adjoint_of_forward():
    rng = np.random.default_rng(7)
    p = quorvex.Projector(12, **FRAME)
    x = rng.standard_normal((12, 12, 12), dtype=np.float32)
    y = rng.standard_normal((11, 11), dtype=np.float32)
    ax, aty = p.forward(x).astype(np.float64), p.back(y).astype(np.float64)
    left, right = np.sum(ax * y), np.sum(x * aty)
    scale = np.sum(np.abs(ax * y))
    assert abs(left - right) <= 1e-6 * scale


def test_as_linear_operator():
    linalg = pytest.importorskip("scipy.sparse.linalg")
    p = quorvex.Projector(5, **FRAME)
    op = p.as_linear_operator()
    assert isinstance(op, linalg.LinearOperator)
    assert op.shape == p.shape == (121, 125) and op.dtype == np.float32
    x = np.linspace(0, 1, 125)  # float64, as solvers hand it over
    assert np.array_equal(op @ x, p.forward(x.astype(np.float32).reshape(5, 5, 5)).ravel())
    y = np.linspace(1, 2, 121, dtype=np.float32)
    assert np.array_equal(op.T @ y, p.back(y.reshape(11, 11)).ravel())


@pytest.mark.parametrize("voxels", [3, 33])
def test_two_threads_give_the_bits_of_one(voxels):
    rng = np.random.default_rng(3)
    one = quorvex.Projector(voxels, threads=1, **FRAME)
    two = quorvex.Projector(voxels, threads=2, **FRAME)
    five = quorvex.Projector(voxels, threads=5, **FRAME)
    assert (one.threads, two.threads) == (1, 2)
    x = rng.standard_normal((voxels,) * 3, dtype=np.float32)
    y = rng.standard_normal((11, 11), dtype=np.float32)
    for p in (two, five):
        assert np.array_equal(p.forward(x).view(np.uint32), one.forward(x).view(np.uint32))
        assert np.array_equal(p.back(y).view(np.uint32), one.back(y).view(np.uint32))


def test_forward_releases_the_gil():
    p = quorvex.Projector(128, threads=1, grid_res=64)
    volume = np.ones((128, 128, 128), np.float32)
    stamps, done = [], threading.Event()

    def count():
        while not done.is_set():
            stamps.append(time.perf_counter())

    other = threading.Thread(target=count)
    other.start()
    try:
        t0 = time.perf_counter()
        p.forward(volume)
        t1 = time.perf_counter()
    finally:
        done.set()
        other.join()
    # With the GIL held the other thread could run only at the call's very ends.
    middle = [t for t in stamps if t0 + 0.25 * (t1 - t0) < t < t0 + 0.75 * (t1 - t0)]
    assert len(middle) > 10, f"{len(middle)} steps of the other thread in the middle of {t1 - t0:.3f} s"


def test_sinogram_without_a_volume_is_the_chords():
    settings = {"grid_res": 6, "focal_y": 20}
    angles = [0, 45, 190, -170, 550, 10 ** 30]
    stack = quorvex.sinogram(angles, **settings)
    assert stack.dtype == np.float32 and stack.shape == (6, 6, 6)
    # Whole degrees of any size, taken into -180 ... 179.
    for a, slice_ in zip([0, 45, -170, -170, -170, (10 ** 30 + 180) % 360 - 180], stack):
        chord = quorvex.rays(focal_z=a, **settings)["chord"]
        assert np.array_equal(slice_, np.where(np.isnan(chord), 0, chord))
    turned = quorvex.sinogram(range(-180, 180, 60), slider="cam_x", **settings)
    assert all(np.array_equal(s, turned[0]) for s in turned)  # the camera moves no ray


def test_sinogram_of_a_volume_is_forward():
    rng = np.random.default_rng(5)
    volume = rng.random((8, 8, 8), dtype=np.float32)
    stack = quorvex.sinogram([0, 30, 359], slider="focal_y", volume=volume, grid_res=5)
    assert stack.shape == (3, 5, 5)
    for a, slice_ in zip([0, 30, -1], stack):
        assert np.array_equal(slice_, quorvex.Projector(8, focal_y=a, grid_res=5).forward(volume))
    assert np.array_equal(quorvex.sinogram([30], slider="focal_y", voxels=8, volume=volume,
                                           grid_res=5)[0], stack[1])
