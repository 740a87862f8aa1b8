#!/usr/bin/python3
"""Runs the bytes of a file through pyte, a terminal emulator of its own, and
prints the screen it ends with: a line per row, each cell as
"CODEPOINT/FOREGROUND/BACKGROUND" in hexadecimal (colours as pyte names them,
"default" or six hex digits), cells separated by spaces.

Usage: emulated_screen.py COLUMNS ROWS FILE
"""
import sys

import pyte


def main():
    columns, rows, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    screen = pyte.Screen(columns, rows)
    # As the front end leaves the terminal: no line wrap at the right margin.
    screen.reset_mode(pyte.modes.DECAWM)
    stream = pyte.ByteStream(screen)
    with open(path, "rb") as bytes_file:
        stream.feed(bytes_file.read())
    for y in range(rows):
        line = screen.buffer[y]
        print(" ".join(f"{ord(line[x].data):x}/{line[x].fg}/{line[x].bg}" for x in range(columns)))


main()
