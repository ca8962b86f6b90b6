"""Forward against plastimatch's exact DRR (Siddon's ray walk) on the same circular cone
beam: a second program's line integrals of a random volume with a hot block, ray by ray.
Skipped where plastimatch is not installed (apt-get install plastimatch)."""
import shutil
import subprocess

import numpy as np
import pytest

import quorvex

SHAPE = (40, 44, 48)                 # (nz, ny, nx): no two axes alike, so a swap shows
VOXEL = np.array([2.5, 2.0, 1.5])    # (dz, dy, dx) in mm
ROWS, COLS, PV, PU = 48, 64, 1.7, 1.3
SOURCE_ORIGIN, ORIGIN_DETECTOR = 300.0, 200.0
VIEWS, STEP = 5, 71.0


def write_mha(path, volume, spacing_xyz, offset_xyz):
    """A MetaImage of float32 voxels indexed [z, y, x]; Offset is the first voxel's centre."""
    nz, ny, nx = volume.shape
    header = ("ObjectType = Image\nNDims = 3\nBinaryData = True\nBinaryDataByteOrderMSB = False\n"
              "CompressedData = False\nTransformMatrix = 1 0 0 0 1 0 0 0 1\n"
              "Offset = {} {} {}\nElementSpacing = {} {} {}\n".format(*offset_xyz, *spacing_xyz)
              + f"DimSize = {nx} {ny} {nz}\nElementType = MET_FLOAT\nElementDataFile = LOCAL\n")
    with open(path, "wb") as f:
        f.write(header.encode("ascii"))
        f.write(np.ascontiguousarray(volume, "<f4").tobytes())


def plastimatch_drr(tmp_path, volume):
    """plastimatch's projections of volume in quorvex's layout, (VIEWS, ROWS, COLS).

    How the peer's geometry meets circular()'s, found with a hot voxel and checked by the
    agreement below:
    - Its k-th view (-a VIEWS -N STEP, degrees) puts the source at SAD (cos a, -sin a, 0)
      with a = k STEP: it turns the other way round from ours and starts on +x, so it is
      our angle 180 - k STEP. (Its -y gantry angle would do for one view, but version
      1.9.4 reads it in radians, whatever its help says; the spacing is read in degrees.)
    - The panel's first -r/-z number counts pixels across it, along (sin a, cos a, 0),
      which is -u at our matching angle; the second counts them along its vup, +z here,
      our v. Its raw file holds the lines from the top (+z) down, each line running along
      -u: both of our axes reversed.
    - The ray walk leaves out the last voxel of each ray unless a zero voxel follows it,
      so the volume goes out with a layer of zeros around it, shifted by a voxel.
    - Its integrals are a tenth of ours: lengths in cm, the spacing given in mm."""
    padded = np.pad(volume, 1)
    lo = -np.array(SHAPE) * VOXEL / 2
    write_mha(tmp_path / "volume.mha", padded, VOXEL[::-1], (lo - VOXEL / 2)[::-1])
    subprocess.run(["plastimatch", "drr", "-i", "exact", "-P", "none", "-t", "raw",
                    "--sad", str(SOURCE_ORIGIN), "--sid", str(SOURCE_ORIGIN + ORIGIN_DETECTOR),
                    "-r", f"{COLS} {ROWS}", "-z", f"{COLS * PU} {ROWS * PV}",
                    "-a", str(VIEWS), "-N", str(STEP), "-o", "0 0 0",
                    "-O", str(tmp_path / "view"), str(tmp_path / "volume.mha")],
                   check=True, stdout=subprocess.DEVNULL, cwd=tmp_path)
    views = [np.fromfile(tmp_path / f"view{k:04d}.raw", "<f4").reshape(ROWS, COLS)[::-1, ::-1]
             for k in range(VIEWS)]
    return np.stack(views).astype(np.float64) * 10


@pytest.mark.skipif(shutil.which("plastimatch") is None, reason="plastimatch is not installed")
def test_forward_is_plastimatchs_exact_drr(tmp_path):
    rng = np.random.default_rng(5)
    volume = rng.uniform(0.5, 1.5, SHAPE).astype(np.float32)
    hot = np.zeros(SHAPE, np.float32)
    hot[24:28, 12:16, 30:34] = 1        # above, to -y and +x of the centre: a flip moves its shadow
    volume += 20 * hot
    angles = 180 - STEP * np.arange(VIEWS)
    projector = quorvex.Projector(quorvex.VolumeGeometry(SHAPE, voxel_size=tuple(VOXEL)),
                                  views=quorvex.circular(angles, SOURCE_ORIGIN, ORIGIN_DETECTOR,
                                                         (ROWS, COLS), (PV, PU)),
                                  detector=(ROWS, COLS))
    ours = projector.forward(volume).astype(np.float64)
    theirs = plastimatch_drr(tmp_path, volume)

    # Where a ray only clips an edge or a corner of the box, a rounding of either program's
    # geometry (plastimatch's is single precision) moves a short length by a large part of
    # itself: compare the rays that cross at least a third of the longest chord, away from
    # the detector's outer ring.
    chord = projector.forward(np.ones(SHAPE, np.float32))
    compared = chord > chord.max() / 3
    compared[:, [0, -1], :] = compared[:, :, [0, -1]] = False
    assert compared.sum() > VIEWS * ROWS * COLS / 4
    assert (projector.forward(hot)[compared] > 0).sum() > 40  # the hot block is among them
    relative = np.abs(ours - theirs)[compared] / ours[compared]
    assert relative.max() <= 1e-4, (relative.max(), np.median(relative))
