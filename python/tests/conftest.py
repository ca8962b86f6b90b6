"""What the module's tests share: quorvex-render run with the same settings, and its
files read back (CSV, PNG, .npy, Matrix Market) without the module's help."""
import csv
import io
import os
import struct
import subprocess
import zlib

import numpy as np
import pytest


def package_parent():
    """The folder that holds the quorvex package, for PYTHONPATH in a child interpreter."""
    import quorvex
    return os.path.dirname(os.path.dirname(os.path.abspath(quorvex.__file__)))


def option_words(settings):
    """The command line of keyword settings: focal_z=30 -> --focal-z 30, rays=False ->
    --no-rays."""
    words = []
    for key, value in settings.items():
        if key in ("rays", "chords"):
            if not value:
                words.append("--no-" + key)
        else:
            words += ["--" + key.replace("_", "-"), str(value)]
    return words


@pytest.fixture
def cli(tmp_path):
    """cli(*words) runs quorvex-render in a scratch folder and returns that folder."""
    def run(*words):
        subprocess.run([os.environ["QUORVEX_RENDER"], *words], cwd=tmp_path, check=True,
                       stdout=subprocess.PIPE)
        return tmp_path
    return run


def read_csv(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def as_float32(text):
    """A CSV number (the shortest decimal of a float) as that float; "" as NaN."""
    return np.float32(float(text)) if text != "" else np.float32(np.nan)


def read_png_rgb(path):
    """An 8-bit RGB PNG without interlacing, as quorvex-render writes it: (H, W, 3) uint8."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, color, interlace) == (8, 2, 0)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 3 * width
    out = np.zeros((height, stride), dtype=np.int32)
    for y in range(height):
        line = np.frombuffer(raw, np.uint8, stride, y * (stride + 1) + 1).astype(np.int32)
        kind = raw[y * (stride + 1)]
        up = out[y - 1] if y > 0 else np.zeros(stride, np.int32)
        if kind == 0:
            out[y] = line
        elif kind == 2:
            out[y] = (line + up) & 255
        else:
            # Sub, Average and Paeth depend on the byte to the left: one at a time.
            row = out[y]
            for x in range(stride):
                left = row[x - 3] if x >= 3 else 0
                upleft = up[x - 3] if x >= 3 else 0
                if kind == 1:
                    pred = left
                elif kind == 3:
                    pred = (left + up[x]) // 2
                else:
                    p = left + up[x] - upleft
                    pa, pb, pc = abs(p - left), abs(p - up[x]), abs(p - upleft)
                    pred = left if pa <= pb and pa <= pc else up[x] if pb <= pc else upleft
                row[x] = (line[x] + pred) & 255
    return out.astype(np.uint8).reshape(height, width, 3)


def read_mtx(path):
    """A Matrix Market coordinate file as (shape, rows, columns, float32 values), counted
    from 0, in the file's order."""
    with open(path) as f:
        lines = [line for line in f if not line.startswith("%")]
    m, n, nnz = (int(w) for w in lines[0].split())
    entries = np.loadtxt(io.StringIO("".join(lines[1:])), dtype=str, ndmin=2).reshape(-1, 3)
    assert len(entries) == nnz
    rows = entries[:, 0].astype(np.int64) - 1
    cols = entries[:, 1].astype(np.int64) - 1
    values = np.array([as_float32(t) for t in entries[:, 2]], dtype=np.float32)
    return (m, n), rows, cols, values
