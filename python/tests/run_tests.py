#!/usr/bin/python3
"""The tests of the quorvex module, run by ctest (label python):
    run_tests.py MODULE_DIR QUORVEX_RENDER
MODULE_DIR holds the built module, QUORVEX_RENDER is the program whose outputs the
module's arrays are held to. Exits with 77 (skipped) without numpy or pytest."""
import os
import sys

def main():
    try:
        import numpy  # noqa: F401
        import pytest
    except ImportError as missing:
        print(f"skipped: no {missing.name} (apt-get install python3-{missing.name})")
        return 77
    module_dir, render = (os.path.abspath(p) for p in sys.argv[1:3])
    os.environ["QUORVEX_RENDER"] = render
    sys.path.insert(0, module_dir)
    return pytest.main(["-q", "-p", "no:cacheprovider", "-o", "console_output_style=classic",
                        os.path.dirname(os.path.abspath(__file__))])


# Only as the program: the Dask tests' worker processes start by importing this file again
# (multiprocessing's spawn), and must not run the tests once more each.
if __name__ == "__main__":
    sys.exit(main())
