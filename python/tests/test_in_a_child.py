"""Arguments that once ended the interpreter (a segmentation fault, memory never
constructed), each tried in a child process, so that a crash fails its own case only:
the call raises the exception the module's other readers give, and the child goes on."""
import os
import subprocess
import sys
import textwrap

import pytest

import quorvex
from conftest import package_parent

PRELUDE = textwrap.dedent("""\
    import numpy as np
    import quorvex

    class Own(Exception):
        pass

    class RaisingIndex:
        def __index__(self):
            raise Own("from __index__")

    bare = quorvex.Projector.__new__(quorvex.Projector)
""")

CASES = [
    # (call, the exception's class)
    ("quorvex.sinogram(np.arange(0, 360, 30)[:, None])", "TypeError"),
    ("quorvex.sinogram([np.array([5])])", "TypeError"),
    ("quorvex.sinogram(np.array([[1, 2], [3, 4]]))", "TypeError"),
    ("quorvex.sinogram([RaisingIndex()])", "Own"),
    ("quorvex.sinogram([0, 1, RaisingIndex()], slider='cam_x')", "Own"),
    # Every other reader of a number, the same way.
    ("quorvex.rays(focal_z=np.array([5]))", "TypeError"),
    ("quorvex.rays(grid_res=RaisingIndex())", "Own"),
    ("quorvex.render(size=(RaisingIndex(), 3))", "Own"),
    ("quorvex.voxel_paths(np.array([[4]]))", "TypeError"),
    ("quorvex.voxel_paths(RaisingIndex())", "Own"),
    ("quorvex.system_matrix(2, max_bytes=np.array([5]))", "TypeError"),
    ("quorvex.system_matrix(2, max_bytes=RaisingIndex())", "Own"),
    ("quorvex.Projector(2, threads=np.array([1, 2]))", "TypeError"),
    ("quorvex.sinogram([0], voxels=RaisingIndex(), volume=np.ones((2, 2, 2), np.float32))", "Own"),
    # A Projector that __init__ never made.
    ("bare.shape", "TypeError"),
    ("bare.voxels", "TypeError"),
    ("bare.grid_res", "TypeError"),
    ("bare.threads", "TypeError"),
    ("repr(bare)", "TypeError"),
    ("bare.forward(np.ones((4, 4, 4), np.float32))", "TypeError"),
    ("bare.back(np.ones((5, 5), np.float32))", "TypeError"),
    ("bare.as_linear_operator()", "TypeError"),
]


@pytest.mark.parametrize("call,error", CASES, ids=[c[0] for c in CASES])
def test_raises_and_the_interpreter_goes_on(call, error):
    script = PRELUDE + textwrap.dedent(f"""\
        try:
            {call}
        except Exception as e:
            print(type(e).__name__)
        else:
            print("no exception")
        print(quorvex.rays(grid_res=2)["count"].sum())
    """)
    child = subprocess.run([sys.executable, "-c", script], stdout=subprocess.PIPE, text=True,
                           env={**os.environ, "PYTHONPATH": package_parent()})
    assert child.returncode == 0, f"exit status {child.returncode}"
    assert child.stdout.split() == [error, str(quorvex.rays(grid_res=2)["count"].sum())]


def test_an_uninitialised_projector_names_the_way_to_make_one():
    with pytest.raises(TypeError, match=r"never initialised: make it with quorvex\.Projector\(voxels"):
        quorvex.Projector.__new__(quorvex.Projector).shape
