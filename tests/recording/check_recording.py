#!/usr/bin/python3
"""Reads a GIF or WebP that linetrail recorded back with Pillow, a decoder of
its own, and holds it against what --snapshot shows at the same steps, and
the WebP against the GIF of the same run.

Usage: check_recording.py CASE LINETRAIL
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image

RUN_37 = ["--display=none", "--clock=12:00:37"]
GREEN, RED, BROWN, BLACK = (0x00, 0xAA, 0x00), (0xAA, 0x00, 0x00), (0xAA, 0x55, 0x00), (0, 0, 0)


class Check:
    def __init__(self, binary, scratch):
        self.binary = binary
        self.scratch = scratch
        self.failures = []

    def run(self, *arguments):
        done = subprocess.run([self.binary, *arguments], stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=300)
        if done.returncode != 0 or done.stderr:
            raise AssertionError(f"{arguments}: status {done.returncode}, stderr {done.stderr!r}")

    def record(self, name, *arguments):
        path = os.path.join(self.scratch, name)
        self.run(*arguments, "--record=" + path)
        return Image.open(path)

    def snapshot(self, steps, *arguments):
        path = os.path.join(self.scratch, f"snapshot-{steps}.png")
        self.run(*RUN_37, f"--stop-after={steps}", "--snapshot=" + path, *arguments)
        with Image.open(path) as picture:
            return picture.convert("RGB")

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)


def frames(gif):
    """Each frame as a viewer shows it: Pillow composes them."""
    for n in range(gif.n_frames):
        gif.seek(n)
        yield n, gif.convert("RGB"), gif.info.get("duration")


def frames_match_snapshots(check):
    gif = check.record("run.gif", *RUN_37, "--stop-after=1500")
    check.expect(gif.n_frames == 250, f"1500 steps at 6 a frame: 250 frames, got {gif.n_frames}")
    check.expect(gif.info.get("loop") == 0, f"loops forever: loop 0, got {gif.info.get('loop')}")
    check.expect(gif.size == (320, 200), f"the mode's 320x200, got {gif.size}")
    palette = gif.getpalette()[:12]
    check.expect([tuple(palette[i:i + 3]) for i in range(0, 12, 3)] == [BLACK, GREEN, RED, BROWN],
                 f"the palette's four colours first in the table, got {palette}")
    # Among them 91, 92, 93 and 242, where the most unchanged pixels are
    # coded in their own colour rather than as transparent.
    compared = {1, 2, 25, 83, 91, 92, 93, 125, 167, 200, 242, 249, 250}
    colours_seen = set()
    for n, picture, duration in frames(gif):
        check.expect(duration == 20, f"frame {n + 1}: 6 steps at 300 a second is 20 ms, got {duration}")
        if n + 1 not in compared:
            continue
        expected = check.snapshot(6 * (n + 1))
        colours_seen |= {colour for _, colour in expected.getcolors(16)}
        check.expect(picture.tobytes() == expected.tobytes(), f"frame {n + 1} differs from step {6 * (n + 1)}")
    # All three drawing colours among the frames compared: the colour moved on
    # at least twice before the last of them.
    check.expect({GREEN, RED, BROWN} <= colours_seen, f"phase changes covered, colours seen {colours_seen}")


def scaled_frames_are_the_window_picture(check):
    gif = check.record("scaled.gif", *RUN_37, "--stop-after=600", "--record-scale=2")
    check.expect(gif.size == (640, 480), f"4:3 at twice 320x240, got {gif.size}")
    check.expect(gif.n_frames == 100, f"600 steps: 100 frames, got {gif.n_frames}")
    for n, picture, _ in frames(gif):
        if n + 1 not in (1, 50, 100):
            continue
        source = check.snapshot(6 * (n + 1)).load()
        # Nearest neighbour: output row y shows source row floor(y * 200 / 480).
        expected = Image.new("RGB", (640, 480))
        pixels = expected.load()
        for y in range(480):
            for x in range(640):
                pixels[x, y] = source[x // 2, y * 200 // 480]
        check.expect(picture.tobytes() == expected.tobytes(), f"scaled frame {n + 1} differs")


def delays_follow_the_speed(check):
    # A paced run: 6 steps at 100 a second is 60 ms a frame.
    gif = check.record("slow.gif", *RUN_37, "--stop-after=60", "--speed=100")
    durations = [duration for _, _, duration in frames(gif)]
    check.expect(durations == [60] * 10, f"--speed=100: ten frames of 60 ms, got {durations}")
    # 7 steps at 300 a second is 23.3 ms: hundredths that add up, 20 30 20 ...
    gif = check.record("seven.gif", *RUN_37, "--stop-after=210", "--record-every=7")
    durations = [duration for _, _, duration in frames(gif)]
    check.expect(len(durations) == 30, f"210 steps at 7 a frame: 30 frames, got {len(durations)}")
    check.expect(sum(durations) == 700, f"30 frames of 7/300 s make 700 ms, got {sum(durations)}")
    check.expect(set(durations) == {20, 30}, f"each 20 or 30 ms, got {set(durations)}")


def no_partial_frame_at_the_end(check):
    gif = check.record("short.gif", *RUN_37, "--stop-after=1499")
    check.expect(gif.n_frames == 249, f"1499 steps: 249 whole frames, got {gif.n_frames}")
    # Esc typed before the key test of step 100: the last frame is step 96's.
    gif = check.record("esc.gif", *RUN_37, "--keys=100:esc")
    check.expect(gif.n_frames == 16, f"ended by Esc at step 100: 16 frames, got {gif.n_frames}")
    gif.seek(15)
    check.expect(gif.convert("RGB").tobytes() == check.snapshot(96).tobytes(), "the last frame is step 96")


def paced_and_unpaced_runs_give_the_same_frames(check):
    fast = check.record("fast.gif", *RUN_37, "--stop-after=300")
    paced = check.record("paced.gif", *RUN_37, "--stop-after=300", "--speed=1000")
    check.expect(fast.n_frames == paced.n_frames == 50, f"50 frames each, got {fast.n_frames}, {paced.n_frames}")
    for (n, a, _), (_, b, _) in zip(frames(fast), frames(paced)):
        check.expect(a.tobytes() == b.tobytes(), f"frame {n + 1} differs between paced and unpaced")


def shown_frames(animation):
    """Each frame once for every 10 ms it is shown, as a viewer's timeline
    has it: WebP may show two equal frames in a row as one of twice the length."""
    for n, picture, duration in frames(animation):
        data = picture.tobytes()
        for _ in range(duration // 10):
            yield n, data


def webp_frames_are_the_gifs_and_the_snapshots(check):
    gif = check.record("run.gif", *RUN_37, "--stop-after=1500")
    webp = check.record("run.webp", *RUN_37, "--stop-after=1500")
    check.expect(webp.format == "WEBP", f"a WebP, got {webp.format}")
    check.expect(webp.size == (320, 200), f"the mode's 320x200, got {webp.size}")
    check.expect(webp.info.get("loop") == 0, f"loops forever: loop 0, got {webp.info.get('loop')}")
    check.expect(webp.n_frames == gif.n_frames == 250, f"250 frames each, got {webp.n_frames}, {gif.n_frames}")
    durations = [duration for _, _, duration in frames(webp)]
    check.expect(durations == [20] * len(durations), f"20 ms frames, got {set(durations)}")
    # Frame by frame along the time both are shown.
    timeline = list(zip(shown_frames(gif), shown_frames(webp)))
    check.expect(len(timeline) == 250 * 2, f"5 s each, got {len(timeline) * 10} ms")
    for (n, a), (m, b) in timeline:
        if a != b:
            check.expect(False, f"WebP frame {m + 1} differs from GIF frame {n + 1}")
            break
    for n, picture, _ in frames(webp):
        if n + 1 in (1, 2, 91, 125, 250):
            check.expect(picture.tobytes() == check.snapshot(6 * (n + 1)).tobytes(),
                         f"WebP frame {n + 1} differs from step {6 * (n + 1)}")


def webp_scaled_frames_are_the_gifs(check):
    gif = check.record("scaled.gif", *RUN_37, "--stop-after=300", "--record-scale=2")
    webp = check.record("scaled.webp", *RUN_37, "--stop-after=300", "--record-scale=2")
    check.expect(webp.size == (640, 480), f"4:3 at twice 320x240, got {webp.size}")
    for (n, a, _), (_, b, _) in zip(frames(gif), frames(webp)):
        if a.tobytes() != b.tobytes():
            check.expect(False, f"scaled WebP frame {n + 1} differs from the GIF's")
            break


def webp_delays_follow_the_speed(check):
    webp = check.record("slow.webp", *RUN_37, "--stop-after=60", "--speed=100")
    durations = [duration for _, _, duration in frames(webp)]
    check.expect(durations == [60] * 10, f"--speed=100: ten frames of 60 ms, got {durations}")
    gif = check.record("seven.gif", *RUN_37, "--stop-after=210", "--record-every=7")
    webp = check.record("seven.webp", *RUN_37, "--stop-after=210", "--record-every=7")
    gif_durations = [duration for _, _, duration in frames(gif)]
    durations = [duration for _, _, duration in frames(webp)]
    check.expect(durations == gif_durations, f"the GIF's delays {gif_durations}, got {durations}")


def webp_of_a_run_ended_by_esc(check):
    webp = check.record("esc.webp", *RUN_37, "--keys=100:esc")
    check.expect(webp.n_frames == 16, f"ended by Esc at step 100: 16 frames, got {webp.n_frames}")
    webp.seek(15)
    check.expect(webp.convert("RGB").tobytes() == check.snapshot(96).tobytes(), "the last frame is step 96")


CASES = {case.__name__: case for case in (frames_match_snapshots, scaled_frames_are_the_window_picture,
                                         delays_follow_the_speed, no_partial_frame_at_the_end,
                                         paced_and_unpaced_runs_give_the_same_frames,
                                         webp_frames_are_the_gifs_and_the_snapshots, webp_scaled_frames_are_the_gifs,
                                         webp_delays_follow_the_speed, webp_of_a_run_ended_by_esc)}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CASES:
        print(f"usage: {sys.argv[0]} {'|'.join(CASES)} LINETRAIL", file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as scratch:
        check = Check(sys.argv[2], scratch)
        CASES[sys.argv[1]](check)
    for failure in check.failures:
        print("FAILED:", failure)
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
