"""Quorvex's Python package: the extension's calls under the package's own name.

Everything documented by help(quorvex) lives in the extension quorvex._quorvex; this file
gives its names as quorvex's, so that reprs, pickles and help() say quorvex.Projector,
and leaves the Dask front end (quorvex.dask) to be imported only by those who use it.
"""
from . import _quorvex
from ._quorvex import *  # noqa: F401,F403  (the module's whole public surface)
from ._quorvex import __version__  # noqa: F401

__doc__ = _quorvex.__doc__

for _name in dir(_quorvex):
    _value = getattr(_quorvex, _name)
    if not _name.startswith("_") and getattr(_value, "__module__", None) == _quorvex.__name__:
        try:
            _value.__module__ = __name__
        except (AttributeError, TypeError):  # a builtin function's is read-only
            pass
del _name, _value
