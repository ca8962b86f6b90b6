"""quorvex.dask on a LocalCluster of two worker processes, started and closed here: forward
equal bit for bit to one process's, back within the stated bound of it and the same bits
run after run, the adjoint, for a scanner's views, a sinogram's frames, rays given and a
frame. Skipped without python3-dask and python3-distributed."""
import os

import numpy as np
import pytest

import quorvex
from conftest import package_parent

distributed = pytest.importorskip("distributed")
quorvex_dask = pytest.importorskip("quorvex.dask")


@pytest.fixture(scope="module")
def client():
    # The workers are new interpreters: they find the module where this one did.
    os.environ["PYTHONPATH"] = package_parent() + os.pathsep + os.environ.get("PYTHONPATH", "")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, distributed.Client(cluster) as c:
        yield c


def projectors():
    geometry = quorvex.VolumeGeometry((10, 12, 14), voxel_size=(14, 12, 10))
    views = quorvex.circular(np.arange(0, 360, 37.0), 300, 150, (6, 7), 25)
    sources, targets = quorvex.frame_rays(grid_res=6, focal_z=20)
    return {
        "cone views": quorvex.Projector(geometry, views=views, detector=(6, 7)),
        "a sinogram's frames": quorvex.sinogram_operator(range(0, 360, 45), voxels=9, grid_res=5),
        "rays given": quorvex.Projector(geometry, sources=sources, targets=targets),
        "a frame": quorvex.Projector(9, grid_res=5, focal_y=30),
    }


@pytest.mark.parametrize("name", list(projectors()))
def test_forward_back_and_the_adjoint_on_two_workers(client, name):
    p = projectors()[name]
    rng = np.random.default_rng(12)
    x = rng.random(p.volume_shape, np.float32)
    y = rng.random(p.projection_shape, np.float32)
    for blocks in (None, 3):
        ax = quorvex_dask.forward(p, x, client, blocks=blocks)
        assert np.array_equal(ax.view(np.uint32), p.forward(x).view(np.uint32)), blocks
    aty = quorvex_dask.back(p, y, client, blocks=3)
    assert aty.dtype == np.float32 and aty.shape == p.volume_shape
    assert np.array_equal(quorvex_dask.back(p, y, client, blocks=3).view(np.uint32), aty.view(np.uint32))
    # Each partial rounded once to float32, and their sum once more.
    ranges = [(p.views * k // min(3, p.views), p.views * (k + 1) // min(3, p.views)) for k in range(min(3, p.views))]
    views = y.reshape((p.views,) + p.view_block(0, 1).projection_shape[1:]) if p.views > 1 else y[None]
    partials = sum(np.abs(p.view_block(a, b).back(views[a:b].reshape(p.view_block(a, b).projection_shape)))
                   .astype(np.float64) for a, b in ranges)
    single = p.back(y)
    bound = 2.0 ** -24 * partials + 2.0 ** -23 * np.abs(single.astype(np.float64)) + 1e-30
    assert np.all(np.abs(aty.astype(np.float64) - single) <= bound * 1.01)
    left = np.dot(ax.ravel().astype(np.float64), y.ravel())
    right = np.dot(x.ravel().astype(np.float64), aty.ravel())
    assert abs(left - right) <= 1e-5 * abs(left)


def test_mistakes_are_refused(client):
    p = projectors()["cone views"]
    with pytest.raises(ValueError, match="float32 array of shape"):
        quorvex_dask.forward(p, np.zeros(p.volume_shape), client)
    with pytest.raises(ValueError, match="blocks"):
        quorvex_dask.forward(p, np.zeros(p.volume_shape, np.float32), client, blocks=0)
    with pytest.raises(TypeError, match="quorvex.Projector"):
        quorvex_dask.back("p", np.zeros(3, np.float32), client)
    with pytest.raises(ValueError, match="stop"):
        p.view_block(2, 2)
