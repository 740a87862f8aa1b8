#!/usr/bin/python3
"""Finds which steps of a run a recording Shift+F12 made holds, by reading it
back with Pillow and holding it frame by frame against a headless recording
of the same run from its start, and its first frame against --snapshot.

Usage: key_recording_steps.py RECORDING LINETRAIL MOST_STEPS CLOCK
Prints "FIRST LAST", the steps of its first and last frames, when its frames
are the headless run's frames at steps FIRST, FIRST + 6, ... LAST, with no
step past MOST_STEPS; else why not, with status 1.
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image

EVERY = 6


def frames(path):
    """Each frame as a viewer shows it, once for every 20 ms it is shown:
    an encoder may give two equal frames in a row as one, shown twice as long."""
    with Image.open(path) as animation:
        for n in range(animation.n_frames):
            animation.seek(n)
            picture = animation.convert("RGB").tobytes()
            shown = max(1, round((animation.info.get("duration") or 20) / 20))
            for _ in range(shown):
                yield picture


def run(binary, *arguments):
    done = subprocess.run([binary, *arguments], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=300)
    if done.returncode != 0:
        raise SystemExit(f"{arguments}: status {done.returncode}, {done.stderr}")


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    recording, binary, most, clock = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    taken = list(frames(recording))
    if not taken:
        print("the recording has no frames")
        return 1
    with tempfile.TemporaryDirectory() as scratch:
        headless = os.path.join(scratch, "headless.gif")
        run(binary, "--display=none", f"--clock={clock}", f"--stop-after={most}", f"--record={headless}")
        whole = list(frames(headless))
        starts = [at for at, picture in enumerate(whole) if picture == taken[0]]
        for at in starts:
            if whole[at:at + len(taken)] == taken:
                first, last = EVERY * (at + 1), EVERY * (at + len(taken))
                snapshot = os.path.join(scratch, "first.png")
                run(binary, "--display=none", f"--clock={clock}", f"--stop-after={first}",
                    f"--snapshot={snapshot}")
                with Image.open(snapshot) as expected:
                    if expected.convert("RGB").tobytes() != taken[0]:
                        print(f"the first frame differs from step {first}'s --snapshot")
                        return 1
                print(first, last)
                return 0
    print(f"{len(taken)} frames, the first shown at {len(starts)} places among the {len(whole)} frames of "
          f"steps 1 to {most}, and never with the rest after it")
    return 1


if __name__ == "__main__":
    sys.exit(main())
