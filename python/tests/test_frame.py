"""rays, render and voxel_paths against the files quorvex-render writes for the same
settings: bit for bit."""
import numpy as np
import pytest

import quorvex
from conftest import as_float32, option_words, read_csv, read_png_rgb

FACES = ["x-", "x+", "y-", "y+", "z-", "z+"]

# Settings whose rays meet the cube in every way: through faces, along edges and corners
# (grid points on the cube's planes, the focal point on a face or at the centre), missing
# it, a focal point equal to its grid point, one ray alone.
SETTINGS = [
    {},
    {"focal_z": 45, "focal_y": 30, "grid_res": 7},
    {"grid_size": 1000, "grid_res": 9},
    {"focal_dist": 100, "grid_dist": 100, "grid_res": 5},
    {"focal_dist": 0, "grid_res": 4},
    {"focal_dist": 0, "grid_dist": 0, "grid_res": 3},
    {"focal_x": 90, "focal_y": -180, "focal_z": 180, "grid_res": 6},
    {"focal_z": 45, "grid_size": 400, "grid_res": 3},
    {"grid_res": 1, "focal_dist": 1000, "grid_dist": 1000},
    {"rays": False, "chords": False, "focal_y": -17, "grid_res": 8},
    # Rays that touch the cube at an edge, on its -100 and on its +100 side.
    {"focal_dist": 300, "grid_dist": 100, "grid_size": 600, "grid_res": 3},
]


def bits(a):
    return np.asarray(a, dtype=np.float32).view(np.uint32)


@pytest.mark.parametrize("settings", SETTINGS, ids=lambda s: " ".join(option_words(s)) or "defaults")
def test_rays_equal_hits_csv(cli, settings):
    folder = cli(*option_words(settings), "--hits", "hits.csv")
    lines = read_csv(folder / "hits.csv")
    got = quorvex.rays(**settings)
    n = got["chord"].shape[0]
    assert len(lines) == n * n
    assert {k: (v.dtype, v.shape) for k, v in got.items()} == {
        "focal": (np.float32, (3,)), "grid": (np.float32, (n, n, 3)), "count": (np.uint8, (n, n)),
        "hits": (np.float32, (n, n, 2, 3)), "faces": (np.int8, (n, n, 2)),
        "chord": (np.float32, (n, n))}
    for line in lines:
        r, c = int(line["row"]), int(line["column"])
        focal = [as_float32(line["focal_" + a]) for a in "xyz"]
        assert np.array_equal(bits(got["focal"]), bits(focal))
        assert np.array_equal(bits(got["grid"][r, c]), bits([as_float32(line["grid_" + a]) for a in "xyz"]))
        count = int(line["count"])
        assert got["count"][r, c] == count
        for k in range(2):
            hit = [as_float32(line[f"hit{k}_{a}"]) for a in "xyz"]
            face = line[f"hit{k}_face"]
            if k < count:
                assert np.array_equal(bits(got["hits"][r, c, k]), bits(hit))
                assert FACES[got["faces"][r, c, k]] == face
            else:
                assert np.isnan(got["hits"][r, c, k]).all() and face == ""
                assert got["faces"][r, c, k] == -1
        if line["chord"] == "":
            assert np.isnan(got["chord"][r, c])
        else:
            assert bits(got["chord"][r, c]) == bits(as_float32(line["chord"]))
    # The table holds what it is for: misses, single touches and chords.
    counts = set(np.unique(np.concatenate([quorvex.rays(**s)["count"].ravel() for s in SETTINGS])))
    assert counts == {0, 1, 2}


@pytest.mark.parametrize("settings,size", [
    ({}, (400, 300)),
    ({"focal_z": 30, "grid_res": 9, "cam_x": 20, "cam_z": 30}, (123, 77)),
    ({"rays": False, "focal_y": 40}, (64, 200)),
    ({"chords": False, "grid_res": 2}, (1, 1)),
])
def test_render_equals_png(cli, settings, size):
    folder = cli(*option_words(settings), "--size", f"{size[0]}x{size[1]}", "--output", "f.png")
    picture = quorvex.render(size=size, **settings)
    assert picture.dtype == np.uint8 and picture.shape == (size[1], size[0], 3)
    assert np.array_equal(picture, read_png_rgb(folder / "f.png"))


def test_render_of_an_empty_size_is_an_empty_array():
    assert quorvex.render(size=(0, 5)).shape == (5, 0, 3)


@pytest.mark.parametrize("settings,voxels", [({"focal_z": 20, "focal_y": 10, "grid_res": 6}, 9),
                                             ({"grid_size": 1000, "grid_res": 5}, 4),
                                             ({"focal_dist": 100, "grid_dist": 100}, 8)])
def test_voxel_paths_equal_csv(cli, settings, voxels):
    folder = cli(*option_words(settings), "--voxels", str(voxels), "--voxel-paths", "p.csv")
    lines = read_csv(folder / "p.csv")
    table = quorvex.voxel_paths(voxels, **settings)
    assert table.dtype.names == ("row", "column", "step", "i", "j", "k", "length")
    assert [table.dtype[name] for name in table.dtype.names] == [np.dtype(np.int32)] * 6 + [np.dtype(np.float32)]
    assert len(table) == len(lines) > 0
    for name in ("row", "column", "step", "i", "j", "k"):
        assert np.array_equal(table[name], [int(line[name]) for line in lines])
    assert np.array_equal(bits(table["length"]), bits([as_float32(line["length"]) for line in lines]))
