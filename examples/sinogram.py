"""The 360-degree sinograms of the cube and of a sphere in a 64**3 volume, the middle row
of rays at every focal Z angle, saved as a PNG (default docs/sinogram.png). Needs
python3-matplotlib; run from the repository's root after the build:
    PYTHONPATH=build/python python3 examples/sinogram.py"""
import sys, matplotlib; matplotlib.use("Agg")
import matplotlib.pyplot as plt, numpy as np, quorvex
z, y, x = (np.indices((64, 64, 64)) - 31.5) * (200 / 64)  # voxel centres, [z, y, x]
sphere = ((x - 40) ** 2 + y ** 2 + z ** 2 < 40 ** 2).astype(np.float32)
frame = dict(grid_res=64, focal_dist=400, grid_size=300)
stacks = quorvex.sinogram(range(360), **frame), quorvex.sinogram(range(360), volume=sphere, **frame)
fig, axes = plt.subplots(1, 2, figsize=(9, 4.5), layout="constrained")
for ax, stack, title in zip(axes, stacks, ("the cube: chord lengths", "a sphere in 64³ voxels")):
    ax.imshow(stack[:, 32, :], aspect="auto", extent=(-0.5, 63.5, 359.5, -0.5)); ax.set(title=title, xlabel="ray column", ylabel="focal Z angle (deg)")
fig.savefig(sys.argv[1] if len(sys.argv) > 1 else "docs/sinogram.png", dpi=100)
