"""Ctrl-C in the module's long calls: SIGINT a second into a call that would run for half
a minute or more (a forward or a back under way among them) ends it with KeyboardInterrupt, and the interpreter goes on with the
right results. Each call runs in a child, and the signal comes from outside, as a
terminal's does: a thread of the child could not send it while a call holds the GIL."""
import os
import signal
import subprocess
import sys
import time

import numpy as np
import pytest

import quorvex
from conftest import package_parent

CHILD = """\
import numpy as np
import quorvex

before = quorvex.sinogram([0, 90], grid_res=3)
{setup}
print("calling", flush=True)
try:
    {call}
    print("finished")
except KeyboardInterrupt:
    print("interrupted")
after = quorvex.sinogram([0, 90], grid_res=3)
print(after.tobytes() == before.tobytes())
"""

# Minutes of work: 5,000 views of 64 x 64 rays through 256**3 voxels.
SCANNER = ("volume = np.ones((256, 256, 256), np.float32); "
           "p = quorvex.Projector(quorvex.VolumeGeometry(256), threads=2, detector=(64, 64), "
           "views=quorvex.circular(np.arange(5000) * 0.5, 400, 300, (64, 64), 7))")

CALLS = [
    # (setup, a call of an hour or so, so that an unheard signal shows as a hang)
    ("", "quorvex.sinogram(range(10 ** 9), grid_res=1)"),  # reading the angles
    ("volume = np.ones((256, 256, 256), np.float32)",
     "quorvex.sinogram(range(10 ** 5), volume=volume, grid_res=64, threads=1)"),  # drawing and projecting
    (SCANNER, "p.forward(volume)"),  # a forward under way, on two threads
    (SCANNER + "; y = np.ones(p.projection_shape, np.float32)", "p.back(y)"),  # a back under way
]


@pytest.mark.parametrize("setup,call", CALLS, ids=[c[1] for c in CALLS])
def test_sigint_ends_a_long_call(setup, call):
    child = subprocess.Popen([sys.executable, "-c", CHILD.format(setup=setup, call=call)],
                             stdout=subprocess.PIPE, text=True,
                             env={**os.environ, "PYTHONPATH": package_parent()})
    try:
        assert child.stdout.readline() == "calling\n"
        time.sleep(1)  # into the call
        child.send_signal(signal.SIGINT)
        # The timeout only turns a lost signal into a failure instead of a hang.
        out, _ = child.communicate(timeout=600)
    finally:
        child.kill()
        child.wait()
    assert child.returncode == 0, f"exit status {child.returncode}"
    assert out.split() == ["interrupted", "True"]
    chords = quorvex.rays(focal_z=90, grid_res=3)["chord"]
    assert np.array_equal(quorvex.sinogram([0, 90], grid_res=3)[1], np.where(np.isnan(chords), 0, chords))
