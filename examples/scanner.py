"""A circular cone-beam scan of a Shepp-Logan-like head phantom: 360 views half a degree
apart onto a 192 x 256 detector, the phantom a sum of ellipsoids in a 128**3 volume. Saves
one view and the sinogram of the detector's middle row as a PNG (default
docs/scanner.png). Needs python3-matplotlib; run from the repository's root after the
build (it takes about half a minute on two cores):
    PYTHONPATH=build/python python3 examples/scanner.py"""
import sys, matplotlib; matplotlib.use("Agg")
import matplotlib.pyplot as plt, numpy as np, quorvex

n, voxel = 128, 1.25  # a 160 mm cube; the phantom's unit is half its side, 80 mm
# The 3-D Shepp-Logan ellipsoids (centre x, y, z; semi-axes a, b, c; turn about z in
# degrees; value added), with the raised contrasts of its "modified" form so that the
# ventricles and tumours inside the skull still show through 20 cm of head.
ELLIPSOIDS = [
    (0, 0, 0, 0.69, 0.92, 0.9, 0, 1.0), (0, 0, 0, 0.6624, 0.874, 0.88, 0, -0.8),
    (-0.22, 0, -0.25, 0.41, 0.16, 0.21, 108, -0.2), (0.22, 0, -0.25, 0.31, 0.11, 0.22, 72, -0.2),
    (0, 0.35, -0.25, 0.21, 0.25, 0.35, 0, 0.1), (0, 0.1, -0.25, 0.046, 0.046, 0.046, 0, 0.1),
    (-0.08, -0.65, -0.25, 0.046, 0.023, 0.02, 0, 0.1), (0.06, -0.65, -0.25, 0.046, 0.023, 0.02, 90, 0.1),
    (0.06, -0.105, 0.625, 0.056, 0.04, 0.1, 90, 0.2), (0, 0.1, 0.625, 0.056, 0.056, 0.1, 0, -0.2)]
# Each voxel holds the mean of 8 points inside it: a voxel either in or out of the skull
# would draw the staircase of its surface as rings across the views.
phantom = np.zeros((n, n, n), np.float32)
for shift in np.indices((2, 2, 2)).reshape(3, 8).T:
    z, y, x = (np.indices((n, n, n)) + (shift[:, None, None, None] + 0.5) / 2 - n / 2) / (n / 2)
    for cx, cy, cz, a, b, c, turn, value in ELLIPSOIDS:
        co, si = np.cos(np.radians(turn)), np.sin(np.radians(turn))
        along, across = co * (x - cx) + si * (y - cy), co * (y - cy) - si * (x - cx)
        phantom[(along / a) ** 2 + (across / b) ** 2 + ((z - cz) / c) ** 2 <= 1] += value / 8
phantom /= 10 * voxel  # per mm, so that a ray's integral stays within a few units

# Source 600 mm from the axis, detector 400 mm beyond: a magnification of 5/3, so 1.4 mm
# pixels see the head's 15 cm from front to back with room to spare, and its 14 cm height
# (more, magnified, on the source's side) fits the detector's 27 cm of rows.
rows, cols = 192, 256
angles = np.arange(360) * 0.5
views = quorvex.circular(angles, source_origin=600, origin_detector=400, detector=(rows, cols), pixel_size=1.4)
projector = quorvex.Projector(quorvex.VolumeGeometry(n, voxel_size=voxel), views=views, detector=(rows, cols))
stack = projector.forward(phantom)  # (views, rows, cols)

fig, axes = plt.subplots(1, 2, figsize=(10, 4.5), layout="constrained")
# Rows run along +z: origin="lower" puts the top of the head at the top of the picture.
axes[0].imshow(stack[0], origin="lower", cmap="gray")
axes[0].set(title="the view at 0° (source on -x)", xlabel="detector column (+y)", ylabel="detector row (+z)")
axes[1].imshow(stack[:, rows // 2, :], aspect="auto", cmap="gray", extent=(-0.5, cols - 0.5, angles[-1] + 0.25, -0.25))
axes[1].set(title=f"sinogram of row {rows // 2}", xlabel="detector column", ylabel="angle (deg)")
fig.savefig(sys.argv[1] if len(sys.argv) > 1 else "docs/scanner.png", dpi=100)
