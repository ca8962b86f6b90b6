"""Every mistake is a Python exception with the command line's wording, never a crash."""
import numpy as np
import pytest

import quorvex

P = quorvex.Projector(4, grid_res=3)


class Quoted:
    """An argument whose repr() is the text it was given."""

    def __init__(self, text):
        self.text = text

    def __repr__(self):
        return self.text


CASES = [
    # (call, exception, what the message says)
    (lambda: quorvex.rays(focal_q=1), TypeError, "unexpected keyword argument 'focal_q'"),
    (lambda: quorvex.rays(size=(4, 4)), TypeError, "'size'"),
    (lambda: quorvex.render(voxels=4), TypeError, "'voxels'"),
    (lambda: quorvex.rays(focal_z=181), ValueError, "focal_z must be an integer from -180 to 180"),
    (lambda: quorvex.rays(focal_z=-10 ** 40), ValueError, "from -180 to 180"),
    (lambda: quorvex.rays(focal_z=1.5), ValueError, "focal_z must be an integer from -180 to 180"),
    (lambda: quorvex.rays(focal_z="30"), ValueError, "focal_z must be an integer"),
    (lambda: quorvex.rays(focal_z=True), ValueError, "focal_z must be an integer"),
    (lambda: quorvex.rays(grid_res=0), ValueError, "grid_res must be an integer from 1 to 64"),
    (lambda: quorvex.rays(focal_dist=1001), ValueError, "from 0 to 1000"),
    (lambda: quorvex.rays(rays=1), ValueError, "rays must be True or False"),
    (lambda: quorvex.render(size=(400, -1)), ValueError, "size must be (width, height), each an integer from 0 to 16384"),
    (lambda: quorvex.render(size="400x300"), ValueError, "size must be"),
    (lambda: quorvex.render(size=(16385, 1)), ValueError, "from 0 to 16384"),
    (lambda: quorvex.voxel_paths(0), ValueError, "voxels must be an integer from 1 to 1024"),
    (lambda: quorvex.voxel_paths(1025), ValueError, "from 1 to 1024"),
    (lambda: quorvex.system_matrix(4.0), ValueError, "voxels must be an integer"),
    (lambda: quorvex.system_matrix(4, max_bytes=-1), ValueError, "max_bytes"),
    (lambda: quorvex.Projector(4, threads=0), ValueError, "threads must be None"),
    (lambda: quorvex.Projector(4, grid_size=-1), ValueError, "grid_size must be an integer from 0 to 1000"),
    (lambda: P.forward(np.ones((4, 4, 4))), ValueError, "float32 array of shape (4, 4, 4) (got dtype float64"),
    (lambda: P.forward(np.ones((4, 4), np.float32)), ValueError, "shape (4, 4, 4) (got shape (4, 4))"),
    (lambda: P.forward([[[1.0]]]), ValueError, "numpy float32 array"),
    (lambda: P.back(np.ones((3, 4), np.float32)), ValueError, "projection must be a numpy float32 array of shape (3, 3)"),
    (lambda: P.back(np.ones((3, 3), np.int32)), ValueError, "got dtype int32"),
    (lambda: quorvex.sinogram([1.5]), ValueError, "angles must be whole degrees"),
    (lambda: quorvex.sinogram(["10"]), ValueError, "whole degrees"),
    (lambda: quorvex.sinogram([1], slider="grid_res"), ValueError, "slider must be one of focal_z, focal_y, focal_x, cam_x, cam_y, cam_z"),
    (lambda: quorvex.sinogram([1], focal_z=3), TypeError, "focal_z"),
    (lambda: quorvex.sinogram([1], volume=np.ones((4, 4, 4), np.float64)), ValueError, "float32"),
    (lambda: quorvex.sinogram([1], volume=np.ones((4, 4, 5), np.float32)), ValueError, "shape (4, 4, 4)"),
    (lambda: quorvex.sinogram([1], voxels=5, volume=np.ones((4, 4, 4), np.float32)), ValueError, "shape (5, 5, 5)"),
    # Only the documented underscore names are settings: one setting, one name.
    (lambda: quorvex.rays(**{"focal-z": 30}), TypeError, "unexpected keyword argument 'focal-z'"),
    (lambda: quorvex.rays(**{"focal_z": 10, "focal-z": 20}), TypeError, "'focal-z'"),
    (lambda: quorvex.sinogram([0], **{"focal-z": 90}), TypeError, "'focal-z'"),
    (lambda: quorvex.Projector(4, **{"grid-res": 3}), TypeError, "Projector() got an unexpected keyword argument 'grid-res'"),
    (lambda: quorvex.render(**{"no-rays": True}), TypeError, "'no-rays'"),
    (lambda: quorvex.rays(**{"--focal-z": 30}), TypeError, "'--focal-z'"),
    # A keyword or slider UTF-8 cannot carry is refused like any other unknown one.
    (lambda: quorvex.rays(**{"\ud800": 1}), TypeError, "rays() got an unexpected keyword argument '\\ud800'"),
    (lambda: quorvex.sinogram([0], slider="\ud800"), ValueError, "slider must be one of"),
    (lambda: quorvex.rays(focal_z=Quoted("\udcff")), ValueError, "focal_z must be an integer from -180 to 180 (got \\udcff)"),
]


@pytest.mark.parametrize("call,error,words", CASES, ids=[c[2][:40] for c in CASES])
def test_mistakes_raise(call, error, words):
    with pytest.raises(error) as raised:
        call()
    assert words in str(raised.value)


def test_settings_take_numpy_integers_and_bools():
    a = quorvex.rays(focal_z=np.int16(30), grid_res=np.int64(3), chords=np.bool_(False))
    b = quorvex.rays(focal_z=30, grid_res=3, chords=False)
    assert all(np.array_equal(a[k], b[k], equal_nan=True) for k in a)


def test_float32_in_another_memory_order_is_read_as_it_is():
    volume = np.random.default_rng(1).random((4, 4, 4), dtype=np.float32)
    transposed = np.asfortranarray(volume)
    assert np.array_equal(P.forward(transposed), P.forward(volume))


def test_help_reads_well():
    for thing in (quorvex.render, quorvex.rays, quorvex.voxel_paths, quorvex.system_matrix,
                  quorvex.sinogram, quorvex.Projector, quorvex.Projector.forward,
                  quorvex.Projector.back, quorvex.Projector.as_linear_operator):
        assert thing.__doc__ and len(thing.__doc__) > 100, thing
    assert "focal_z: focal point's Z angle, -180 ... 180 (default 0)" in quorvex.rays.__doc__
