#!/usr/bin/env python3
"""Runs a command in a pseudo-terminal of a given size in cells and pixels,
answers the graphics query as a sixel terminal (foot's DA1), and replays the
sixel images it writes onto a canvas of the terminal's pixels with a decoder
of its own: cursor moves, screen clears and sixel images with transparent
background (P2=1) or not. When the command has ended, writes the canvas as an
RGB PNG (pixels never drawn in the background colour given) and prints how
many frames (synchronized updates) held a sixel image.

usage: sixel_replay.py PNG COLUMNS ROWS PIXEL_WIDTH PIXEL_HEIGHT COMMAND...
"""
import fcntl
import os
import pty
import re
import select
import struct
import sys
import termios

from PIL import Image

BACKGROUND = (0x20, 0x40, 0x80)


class Canvas:
    def __init__(self, columns, rows, width, height):
        self.columns, self.rows = columns, rows
        self.width, self.height = width, height
        self.cell_width, self.cell_height = width // columns, height // rows
        self.clear()
        self.row = self.column = 0

    def clear(self):
        self.pixels = [BACKGROUND] * (self.width * self.height)

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = colour

    def sixel(self, body):
        """Draws the sixel image `body` (after DCS, up to ST) at the cursor."""
        m = re.match(r"([0-9;]*)q", body)
        parameters = [int(p) if p else 0 for p in m.group(1).split(";")] if m.group(1) else []
        transparent = len(parameters) > 1 and parameters[1] == 1
        data = body[m.end():]
        left = self.column * self.cell_width
        top = self.row * self.cell_height
        registers = {}
        colour = None
        x, band = 0, 0
        i = 0
        width = height = None
        while i < len(data):
            c = data[i]
            if c == '"':
                m = re.match(r'"(\d+);(\d+);(\d+);(\d+)', data[i:])
                width, height = int(m.group(3)), int(m.group(4))
                if not transparent:
                    for yy in range(height):
                        for xx in range(width):
                            self.put(left + xx, top + yy, (0, 0, 0))
                i += m.end()
            elif c == "#":
                m = re.match(r"#(\d+)(?:;(\d+);(\d+);(\d+);(\d+))?", data[i:])
                number = int(m.group(1))
                if m.group(2) is not None:
                    assert m.group(2) == "2", "only RGB colours are sent"
                    registers[number] = tuple(round(int(m.group(k)) * 255 / 100) for k in (3, 4, 5))
                else:
                    colour = registers[number]
                i += m.end()
            elif c == "!":
                m = re.match(r"!(\d+)(.)", data[i:])
                self.bits(left + x, top + band * 6, ord(m.group(2)) - 63, int(m.group(1)), colour, height)
                x += int(m.group(1))
                i += m.end()
            elif c == "$":
                x = 0
                i += 1
            elif c == "-":
                x = 0
                band += 1
                i += 1
            elif "?" <= c <= "~":
                self.bits(left + x, top + band * 6, ord(c) - 63, 1, colour, height)
                x += 1
                i += 1
            else:
                i += 1

    def bits(self, x, y, bits, count, colour, height):
        for bit in range(6):
            if bits >> bit & 1 and (height is None or y + bit - self.row * self.cell_height < height):
                for k in range(count):
                    self.put(x + k, y + bit, colour)


def main():
    png, columns, rows, width, height = sys.argv[1], *map(int, sys.argv[2:6])
    command = sys.argv[6:]
    canvas = Canvas(columns, rows, width, height)
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(1, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, width, height))
        os.execvp(command[0], command)
    stream = b""
    while True:
        try:
            ready, _, _ = select.select([master], [], [], 60)
        except InterruptedError:
            continue
        if not ready:
            break
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        if not chunk:
            break
        if b"\x1b[c" in stream[-8:] + chunk and b"\x1b[c" not in stream:
            os.write(master, b"\x1b[?62;4;22c")
        stream += chunk
    _, status = os.waitpid(pid, 0)

    text = stream.decode("latin-1")
    frames = 0
    frame_has_sixel = False
    position = 0
    token = re.compile(r"\x1b\[(\d*);?(\d*)H|\x1b\[2J|\x1bP([^\x1b]*)\x1b\\|\x1b\[\?2026([hl])")
    for m in token.finditer(text):
        whole = m.group(0)
        if whole.endswith("H"):
            canvas.row = int(m.group(1) or 1) - 1
            canvas.column = int(m.group(2) or 1) - 1
        elif whole == "\x1b[2J":
            canvas.clear()
        elif m.group(3) is not None:
            canvas.sixel(m.group(3))
            frame_has_sixel = True
        elif m.group(4) == "l":
            if frame_has_sixel:
                frames += 1
            frame_has_sixel = False
        position = m.end()
    image = Image.new("RGB", (width, height))
    image.putdata(canvas.pixels)
    image.save(png)
    print(frames, os.waitstatus_to_exitcode(status), len(stream))


if __name__ == "__main__":
    main()
