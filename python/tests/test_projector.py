"""system_matrix against the .mtx, the projector against the matrix, the line integrals
and itself (adjoint, thread counts, the GIL), and sinogram against single frames."""
import os
import subprocess
import sys
import threading
import time
import warnings

import numpy as np
import pytest

import quorvex
from conftest import option_words, package_parent, read_mtx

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
    # Two threads where the machine has two cores: no more than it has.
    assert (one.threads, two.threads) == (1, min(2, os.cpu_count()))
    x = rng.standard_normal((voxels,) * 3, dtype=np.float32)
    y = rng.standard_normal((11, 11), dtype=np.float32)
    for p in (two, five):
        assert np.array_equal(p.forward(x).view(np.uint32), one.forward(x).view(np.uint32))
        assert np.array_equal(p.back(y).view(np.uint32), one.back(y).view(np.uint32))


@pytest.mark.parametrize("threads,grid_res,blocks", [
    (1024, 64, 256),  # 4096 rays, handed out 16 at a time
    (1024, 11, 8),
    (8, 1, 1),
    (None, 64, 256),
])
def test_threads_are_no_more_than_the_cores_and_the_work(threads, grid_res, blocks):
    p = quorvex.Projector(4, threads=threads, grid_res=grid_res)
    asked = threads if threads is not None else os.cpu_count()
    assert p.threads == min(asked, os.cpu_count(), blocks)
    assert f"threads={p.threads})" in repr(p)


# A child with 2 GB of address space: a thread more than the machine can run costs its
# stack and a malloc arena, and glibc aborts the process where it cannot set one up.
SMALL_ADDRESS_SPACE = """\
import resource, sys
import numpy as np
import quorvex
limit = 2_000_000 * 1024
resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
try:
    {call}
except MemoryError:
    print("MemoryError")
print(quorvex.rays(grid_res=2)["count"].sum())
"""


def run_in_small_address_space(call):
    script = SMALL_ADDRESS_SPACE.format(call=call)
    return subprocess.run([sys.executable, "-c", script], stdout=subprocess.PIPE, text=True,
                          env={**os.environ, "PYTHONPATH": package_parent()})


@pytest.mark.parametrize("threads", [256, 1024])
@pytest.mark.parametrize("product", ["back", "forward"])
def test_many_threads_in_a_small_address_space(threads, product, tmp_path):
    arg = "np.ones((64, 64), np.float32)" if product == "back" else "np.ones((8, 8, 8), np.float32)"
    out = tmp_path / "out.npy"
    child = run_in_small_address_space(
        f"np.save({str(out)!r}, quorvex.Projector(8, threads={threads}, grid_res=64).{product}({arg}))")
    assert child.returncode == 0, f"exit status {child.returncode}"
    assert child.stdout.split() == [str(quorvex.rays(grid_res=2)["count"].sum())]
    one = quorvex.Projector(8, threads=1, grid_res=64)
    expected = one.back(np.ones((64, 64), np.float32)) if product == "back" else one.forward(np.ones((8, 8, 8), np.float32))
    assert np.array_equal(np.load(out).view(np.uint32), expected.view(np.uint32))


# A child's peak memory over back's: the output volume, and only its blocks' sums and a
# path besides, whatever the views (a volume of double sums would add twice the output).
PEAK_OF_BACK = """\
import resource, sys
import numpy as np
import quorvex
n, views = 256, int(sys.argv[1])
p = quorvex.Projector(quorvex.VolumeGeometry(n), threads=2, detector=(32, 32),
                      views=quorvex.circular(np.arange(views) * 360 / views, 400, 200, (32, 32), 12))
y = np.ones((views, 32, 32), np.float32)
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
volume = p.back(y)
print((resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024 - before) / volume.nbytes)
"""


@pytest.mark.parametrize("views", [1, 40])
def test_back_takes_little_more_memory_than_its_output(views):
    child = subprocess.run([sys.executable, "-c", PEAK_OF_BACK, str(views)], stdout=subprocess.PIPE,
                           text=True, env={**os.environ, "PYTHONPATH": package_parent()})
    assert child.returncode == 0, f"exit status {child.returncode}"
    assert float(child.stdout) <= 1.10


@pytest.mark.parametrize("call", [
    "quorvex.Projector(1024, threads=256, grid_res=2).back(np.ones((2, 2), np.float32))",
    "quorvex.Projector(1024, grid_res=2).forward(np.ones((1024, 1024, 1024), np.float32))",
])
def test_memory_that_cannot_be_had_is_a_memory_error(call):
    child = run_in_small_address_space(call)
    assert child.returncode == 0, f"exit status {child.returncode}"
    assert child.stdout.split() == ["MemoryError", str(quorvex.rays(grid_res=2)["count"].sum())]


@pytest.mark.parametrize("product,shape", [("forward", (4, 4, 4)), ("back", (3, 3))])
def test_float32_with_metadata_is_float32(product, shape):
    p = quorvex.Projector(4, focal_y=20, grid_res=3)
    x = np.random.default_rng(2).random(shape, dtype=np.float32)
    tagged = x.astype(np.dtype(np.float32, metadata={"unit": "mm"}))
    assert tagged.dtype.metadata == {"unit": "mm"}
    got = getattr(p, product)(tagged)
    assert np.array_equal(got.view(np.uint32), getattr(p, product)(x).view(np.uint32))


def test_float32_with_metadata_is_float32_in_sinogram():
    volume = np.random.default_rng(4).random((4, 4, 4), dtype=np.float32)
    tagged = volume.astype(np.dtype(np.float32, metadata={"unit": "mm"}))
    assert np.array_equal(quorvex.sinogram([0, 40], volume=tagged, grid_res=3),
                          quorvex.sinogram([0, 40], volume=volume, grid_res=3))


@pytest.mark.parametrize("dtype", [np.complex64, np.complex128])
def test_the_linear_operator_takes_complex_vectors_a_part_at_a_time(dtype):
    p = quorvex.Projector(5, **FRAME)
    op = p.as_linear_operator()
    rng = np.random.default_rng(6)
    for apply, size, shape, product in ((op.matvec, 125, (5, 5, 5), p.forward), (op.rmatvec, 121, (11, 11), p.back)):
        re, im = rng.standard_normal(size), rng.standard_normal(size)
        with warnings.catch_warnings():
            warnings.simplefilter("error")  # no ComplexWarning: nothing is dropped
            got = apply((re + 1j * im).astype(dtype))
        assert got.dtype == np.complex64
        assert np.array_equal(got.real, product(re.astype(np.float32).reshape(shape)).ravel())
        assert np.array_equal(got.imag, product(im.astype(np.float32).reshape(shape)).ravel())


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
