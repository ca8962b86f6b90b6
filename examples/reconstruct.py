"""Reconstructing a 64**3 head phantom from a circular cone-beam scan (90 views, 4 degrees
apart, onto 64 x 64 pixels) with two textbook solvers built on the projector: SIRT, and
scipy's LSQR through as_linear_operator(). Prints the relative error ||x - x_true|| /
||x_true|| after each iteration of both and saves the middle slice of the phantom and of
both reconstructions, with the error curves, as a PNG (default docs/reconstruct.png).
Needs python3-matplotlib and python3-scipy; run from the repository's root after the build
(it takes about a minute on two cores):
    PYTHONPATH=build/python python3 examples/reconstruct.py"""
import sys, matplotlib; matplotlib.use("Agg")
import matplotlib.pyplot as plt, numpy as np, quorvex
from scipy.sparse.linalg import LinearOperator, lsqr

n, SIRT_ITERATIONS, LSQR_ITERATIONS = 64, 40, 30
# The ellipsoids of examples/scanner.py's phantom (centre x, y, z; semi-axes a, b, c; turn
# about z in degrees; value added), in units of half the cube's side, with the ventricles
# and the three small tumours brought down to z = 0 so that the middle slice shows them.
ELLIPSOIDS = [
    (0, 0, 0, 0.69, 0.92, 0.9, 0, 1.0), (0, 0, 0, 0.6624, 0.874, 0.88, 0, -0.8),
    (-0.22, 0, 0, 0.41, 0.16, 0.21, 108, -0.2), (0.22, 0, 0, 0.31, 0.11, 0.22, 72, -0.2),
    (0, 0.35, 0, 0.21, 0.25, 0.35, 0, 0.1), (0, 0.1, 0, 0.046, 0.046, 0.046, 0, 0.1),
    (-0.08, -0.65, 0, 0.046, 0.023, 0.02, 0, 0.1), (0.06, -0.65, 0, 0.046, 0.023, 0.02, 90, 0.1),
    (0.06, -0.105, 0.625, 0.056, 0.04, 0.1, 90, 0.2), (0, 0.1, 0.625, 0.056, 0.056, 0.1, 0, -0.2)]
phantom = np.zeros((n, n, n), np.float32)
for shift in np.indices((2, 2, 2)).reshape(3, 8).T:  # each voxel the mean of 8 points in it
    z, y, x = (np.indices((n, n, n)) + (shift[:, None, None, None] + 0.5) / 2 - n / 2) / (n / 2)
    for cx, cy, cz, a, b, c, turn, value in ELLIPSOIDS:
        co, si = np.cos(np.radians(turn)), np.sin(np.radians(turn))
        along, across = co * (x - cx) + si * (y - cy), co * (y - cy) - si * (x - cx)
        phantom[(along / a) ** 2 + (across / b) ** 2 + ((z - cz) / c) ** 2 <= 1] += value / 8

# A scanner's cone beam rather than sinogram_operator's frames: with the frame's default
# settings, the 64 x 64 rays turning about z never cross the top and bottom of the cube (30%
# of its voxels, with no data to find them from), while a circular scan's detector is sized
# to the object. Source 600 from the axis, detector 300 beyond: 5.6 mm pixels take in the
# cylinder inscribed in the cube (radius 100, height 200) from every angle, so that every
# voxel is crossed by some ray.
views = quorvex.circular(np.arange(0, 360, 4.0), source_origin=600, origin_detector=300,
                         detector=(n, n), pixel_size=5.6)
projector = quorvex.Projector(quorvex.VolumeGeometry(n), views=views, detector=(n, n))
b = projector.forward(phantom)  # noiseless data: the solvers' own convergence shows alone


def relative_error(volume):
    return np.linalg.norm(volume.ravel() - phantom.ravel()) / np.linalg.norm(phantom)


def inverse(sums):
    """1 / sums, and 0 where nothing is summed: a ray that misses the volume, or a voxel no
    ray crosses, then has no say rather than an infinite one."""
    out = np.zeros_like(sums)
    np.divide(1, sums, out=out, where=sums > 0)
    return out


# SIRT: x += C A^T R (b - A x), R = 1 / (A 1) a ray's length through the volume, C = 1 /
# (A^T 1) the rays' lengths through a voxel; both products write into arrays made once.
row_weight = inverse(projector.forward(np.ones_like(phantom)))
column_weight = inverse(projector.back(np.ones_like(b)))
sirt, residual, correction = np.zeros_like(phantom), np.empty_like(b), np.empty_like(phantom)
sirt_errors = [relative_error(sirt)]
for k in range(1, SIRT_ITERATIONS + 1):
    projector.forward(sirt, out=residual)
    np.subtract(b, residual, out=residual)
    residual *= row_weight
    projector.back(residual, out=correction)
    sirt += column_weight * correction
    sirt_errors.append(relative_error(sirt))
    print(f"SIRT {k:3}: relative error {sirt_errors[-1]:.4f}")

# scipy's lsqr has no callback: a wrapper of the operator reads the iterate from lsqr's
# frame each time it asks for A v, which it does once an iteration, before updating x.
operator = projector.as_linear_operator()
lsqr_errors = []


def watched_matvec(v):
    caller = sys._getframe(1)
    while caller is not None and caller.f_code.co_name != "lsqr":
        caller = caller.f_back
    if caller is not None and "x" in caller.f_locals:
        lsqr_errors.append(relative_error(caller.f_locals["x"].astype(np.float32)))
        print(f"LSQR {len(lsqr_errors) - 1:3}: relative error {lsqr_errors[-1]:.4f}")
    return operator.matvec(v)


watched = LinearOperator(operator.shape, watched_matvec, operator.rmatvec, dtype=operator.dtype)
result = lsqr(watched, b.ravel(), iter_lim=LSQR_ITERATIONS, atol=0, btol=0)
recon = result[0].astype(np.float32).reshape(phantom.shape)
lsqr_errors.append(relative_error(recon))
print(f"LSQR {len(lsqr_errors) - 1:3}: relative error {lsqr_errors[-1]:.4f}")

fig, axes = plt.subplots(1, 4, figsize=(15, 4), layout="constrained")
# A window of 0 ... 0.5 (the skull, 1, saturates) for the brain's 0.2 and the features
# 0.1 above or below it.
for ax, volume, title in zip(axes, (phantom, sirt, recon), ("phantom", f"SIRT, {SIRT_ITERATIONS} iterations", f"LSQR, {LSQR_ITERATIONS} iterations")):
    ax.imshow(volume[n // 2], cmap="gray", vmin=0, vmax=0.5, origin="lower")
    ax.set(title=f"{title}: slice z = {n // 2}", xlabel="x (voxel)", ylabel="y (voxel)")
axes[3].plot(sirt_errors, label="SIRT"); axes[3].plot(lsqr_errors, label="LSQR")
axes[3].set(title="relative error", xlabel="iteration", ylabel="||x - x_true|| / ||x_true||", ylim=(0, 1.05)); axes[3].legend(); axes[3].grid(alpha=0.3)
fig.savefig(sys.argv[1] if len(sys.argv) > 1 else "docs/reconstruct.png", dpi=100)
