#!/usr/bin/python3
"""The animations of quorvex-render as Pillow, a real APNG decoder, reads them back.

Runs the program on sweeps of its own choosing and checks that Pillow finds the animated
PNG the options ask for: the number of frames (TO included when the steps reach it),
each frame's duration (1000 / fps milliseconds), the plays (loop 0 forever, else 1), and
each frame's pixels and size equal to those of the still picture `--output` draws of that
frame's settings, its look and scale included. Exits 77 (skipped) without Pillow.

Usage: animation_readback_test.py QUORVEX_RENDER
"""
import os
import subprocess
import sys
import tempfile

try:
    from PIL import Image
except ImportError as e:
    print(f"skipped: Pillow is needed to read the animations back ({e}); install python3-pil")
    sys.exit(77)

PROGRAM = sys.argv[1]

# (fixed settings, slider, FROM, TO, STEP, the positions worked out here, fps, loop)
SWEEPS = [
    (["--size", "120x90"], "focal-z", -30, 30, 10, [-30, -20, -10, 0, 10, 20, 30], None, False),
    (["--size", "64x48", "--cam-x", "20", "--grid-res", "9"], "grid-res", 9, 1, -3, [9, 6, 3], 4, True),
    (["--size", "50x40", "--no-rays", "--cam-z", "170"], "cam-z", 175, 180, 2, [175, 177, 179], 100, False),
    (["--size", "1x1"], "grid-dist", 0, 0, 5, [0], 1, True),
    # The look goes with every frame: labels, the light theme, and twice the size at scale 2.
    (["--size", "80x60", "--labels", "--theme", "light", "--scale", "2"], "focal-dist", 50, 1000, 475,
     [50, 525, 1000], None, False),
    (["--size", "40x30", "--labels", "--scale", "3"], "cam-z", -90, 90, 90, [-90, 0, 90], 10, True),
]


def run(*args):
    done = subprocess.run([PROGRAM, *args], capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(args)}: exit {done.returncode}: {done.stderr}")


def rgb_bytes(image):
    return image.convert("RGB").tobytes()


def check(case, folder):
    settings, slider, start, stop, step, positions, fps, loop = case
    path = os.path.join(folder, "animation.png")
    args = [*settings, "--sweep", f"{slider}={start}:{stop}:{step}", "--animation", path]
    if fps is not None:
        args += ["--fps", str(fps)]
    if loop:
        args.append("--loop")
    run(*args)
    failures = []
    with Image.open(path) as animation:
        if animation.format != "PNG" or getattr(animation, "n_frames", 1) != len(positions):
            return [f"{args}: {getattr(animation, 'n_frames', 1)} frames, {len(positions)} wanted"]
        if len(positions) > 1 and not animation.is_animated:
            failures.append(f"{args}: not animated")
        plays = 0 if loop else 1
        if animation.info.get("loop") != plays:
            failures.append(f"{args}: loop {animation.info.get('loop')}, {plays} wanted")
        duration = 1000 / (fps or 25)
        for k, position in enumerate(positions):
            animation.seek(k)
            if abs(animation.info.get("duration", -1) - duration) > 1e-9:
                failures.append(f"{args}: frame {k} lasts {animation.info.get('duration')} ms")
            still = os.path.join(folder, f"still{k}.png")
            run(*settings, f"--{slider}", str(position), "--output", still)
            with Image.open(still) as expected:
                if animation.size != expected.size or rgb_bytes(animation) != rgb_bytes(expected):
                    failures.append(f"{args}: frame {k} differs from --{slider} {position}")
    return failures


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for case in SWEEPS:
            failures += check(case, folder)
    for f in failures:
        print("FAIL:", f)
    print(f"{len(SWEEPS)} animations read back, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
