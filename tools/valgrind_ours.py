#!/usr/bin/env python3
"""Reads valgrind's XML report and fails on any error that arises in
Tesvilo's own code: the first frame past the C library's string and memory
functions (which valgrind replaces) lies in the program or in src/.
Errors that begin inside the toolkit or the libraries below it are counted
and left to them.  Usage: valgrind_ours.py REPORT.xml PROGRAM"""

import os
import sys
import xml.etree.ElementTree as ET

PASS_THROUGH = ("vgpreload", "/libc.so", "/libc-")


def first_own_frame(error):
    for frame in error.iter("frame"):
        obj = frame.findtext("obj", "")
        if any(p in obj for p in PASS_THROUGH):
            continue
        return frame
    return None


def main(report, program):
    program = os.path.realpath(program)
    root = ET.parse(report).getroot()
    ours, theirs = [], 0
    for error in root.iter("error"):
        frame = first_own_frame(error)
        obj = os.path.realpath(frame.findtext("obj", "")) if frame is not None else ""
        directory = frame.findtext("dir", "") if frame is not None else ""
        if obj == program or "/src" in directory:
            ours.append(error)
        else:
            theirs += 1
    for error in ours:
        what = error.findtext("what") or error.findtext("xwhat/text", "")
        fn = first_own_frame(error).findtext("fn", "?")
        print(f"valgrind: {error.findtext('kind')}: {what} in {fn}", file=sys.stderr)
    print(f"valgrind: {len(ours)} errors in Tesvilo's code, {theirs} in the libraries below it")
    return 1 if ours else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
