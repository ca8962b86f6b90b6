"""Random objects for every argument and keyword of every function and of the Projector:
the module raises only its documented exceptions (TypeError, ValueError, OverflowError,
MemoryError) or the object's own, and never crashes. Skipped without Hypothesis
(apt-get install python3-hypothesis); derandomized, so that each run tries the same."""
import numpy as np
import pytest

hypothesis = pytest.importorskip("hypothesis")
from hypothesis import given, settings, HealthCheck, strategies as st  # noqa: E402
from hypothesis.extra import numpy as hnp  # noqa: E402

import quorvex  # noqa: E402

DOCUMENTED = (TypeError, ValueError, OverflowError, MemoryError)


class Own(Exception):
    """What the hostile objects below raise."""


class RaisingIndex:
    def __index__(self):
        raise Own("__index__")


class RaisingFloat:
    def __float__(self):
        raise Own("__float__")


class RaisingLen:
    def __len__(self):
        raise Own("__len__")

    def __getitem__(self, k):
        raise Own("__getitem__")


class RaisingIter:
    def __iter__(self):
        raise Own("__iter__")


class RaisingRepr:
    def __repr__(self):
        raise Own("__repr__")

    def _repr_pretty_(self, printer, cycle):  # how Hypothesis shows it
        printer.text("RaisingRepr()")


class RaisingBool:
    def __bool__(self):
        raise Own("__bool__")

    def __index__(self):
        return 1


def raising_midway():
    yield 0
    raise Own("the third angle")


# Numbers small enough that a valid draw stays quick (grid_res <= 64, voxels <= 70,
# size <= 70 x 70), and the huge and odd ones.
INTS = st.one_of(st.integers(-3, 70), st.sampled_from([2 ** 31, -2 ** 63, 2 ** 64, 10 ** 100]))
SCALARS = st.one_of(
    INTS, st.booleans(), st.none(), st.floats(allow_nan=True, allow_infinity=True),
    st.complex_numbers(max_magnitude=10), st.text(max_size=4), st.binary(max_size=4),
    st.one_of(st.integers(-3, 70), st.just(-2 ** 63)).map(np.int64), st.integers(0, 70).map(np.uint8), st.booleans().map(np.bool_),
    st.floats(width=32).map(np.float32),
    st.sampled_from([RaisingIndex, RaisingFloat, RaisingLen, RaisingIter, RaisingRepr, RaisingBool,
                     object]).map(lambda make: make()),
    st.sampled_from([Own, slice(1, 2), Ellipsis, {}, {"a": 1}, frozenset()]),
)
ARRAYS = hnp.arrays(
    dtype=st.sampled_from([np.float32, np.float64, np.int32, np.uint8, np.bool_, np.complex64,
                           np.dtype(">f4"), np.dtype("U2"), np.dtype(np.float32, metadata={"a": 1})]),
    shape=hnp.array_shapes(min_dims=0, max_dims=4, min_side=0, max_side=5),
)
VALUES = st.recursive(
    st.one_of(SCALARS, ARRAYS, st.integers(0, 70).map(range), st.just(raising_midway)),
    lambda inner: st.one_of(st.lists(inner, max_size=4), st.tuples(inner, inner)),
    max_leaves=8,
)

P = quorvex.Projector(3, grid_res=4)
KEYWORDS = [name for name in quorvex.rays.__doc__.split() if name.endswith(":") and name[:-1].isidentifier()]
KEYWORDS = [k[:-1] for k in KEYWORDS if k[:-1] not in ("focal", "grid", "count", "hits", "faces", "chord")]

# Each place an argument goes: a call of the value v.
PLACES = {
    "render(size)": lambda v: quorvex.render(size=v, grid_res=2),
    "voxel_paths(voxels)": lambda v: quorvex.voxel_paths(v, grid_res=3),
    "system_matrix(voxels)": lambda v: quorvex.system_matrix(v, grid_res=3),
    "system_matrix(max_bytes)": lambda v: quorvex.system_matrix(2, max_bytes=v, grid_res=3),
    "Projector(voxels)": lambda v: quorvex.Projector(v, grid_res=3),
    "Projector(threads)": lambda v: quorvex.Projector(2, threads=v, grid_res=3),
    "Projector.forward": lambda v: P.forward(v),
    "Projector.back": lambda v: P.back(v),
    "matvec": lambda v: P.as_linear_operator().matvec(v),
    "rmatvec": lambda v: P.as_linear_operator().rmatvec(v),
    "sinogram(angles)": lambda v: quorvex.sinogram(v() if v is raising_midway else v, grid_res=2),
    "sinogram(slider)": lambda v: quorvex.sinogram([0], slider=v, grid_res=2),
    "sinogram(voxels)": lambda v: quorvex.sinogram([0], voxels=v, grid_res=2),
    "sinogram(volume)": lambda v: quorvex.sinogram([0], volume=v, grid_res=2),
    "sinogram(voxels, volume)": lambda v: quorvex.sinogram([0], voxels=v, volume=np.ones((3, 3, 3), np.float32)),
    "sinogram(threads)": lambda v: quorvex.sinogram([0, 1], threads=v, volume=np.ones((2, 2, 2), np.float32)),
}
for keyword in KEYWORDS:
    PLACES[f"rays({keyword})"] = lambda v, k=keyword: quorvex.rays(**{"grid_res": 3, k: v})
    PLACES[f"render({keyword})"] = lambda v, k=keyword: quorvex.render((8, 6), **{"grid_res": 3, k: v})
    PLACES[f"sinogram({keyword})"] = lambda v, k=keyword: quorvex.sinogram([0], slider="cam_x", **{"grid_res": 3, k: v})
    PLACES[f"Projector({keyword})"] = lambda v, k=keyword: quorvex.Projector(2, **{"grid_res": 3, k: v})

FUZZ = settings(derandomize=True, max_examples=20, deadline=None, database=None,
                suppress_health_check=list(HealthCheck))


def test_every_setting_keyword_is_fuzzed():
    assert len(KEYWORDS) > 10 and {"focal_z", "grid_res", "rays", "chords"} <= set(KEYWORDS)


@pytest.mark.parametrize("place", PLACES)
@FUZZ
@given(value=VALUES)
def test_only_documented_exceptions(place, value):
    try:
        PLACES[place](value)
    except (*DOCUMENTED, Own):
        pass


# Keyword names: any text, lone surrogates, and the settings' own names misspelt.
NAMES = st.one_of(
    st.text(max_size=12), st.characters(whitelist_categories=["Cs"]),
    st.sampled_from(KEYWORDS).map(lambda k: k.replace("_", "-")),
    st.sampled_from(KEYWORDS).map(str.upper), st.sampled_from(KEYWORDS).map(lambda k: "--" + k),
)


@FUZZ
@given(keyword=NAMES, value=VALUES)
def test_any_keyword_name(keyword, value):
    try:
        quorvex.rays(**{keyword: value})
    except (*DOCUMENTED, Own):
        pass
    else:
        assert keyword in KEYWORDS
