"""Starts the installed tesvilo from its menu entry (its Exec= line in its
Path=), types a town's name in lower case, presses Buscar and copies the
search box and the coordinate box: the key upper-cased, and the coordinates
of the one town of the installed record file whose name holds it."""

import configparser
import os
import shlex
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.getcwd(), "tests"))
from desktop import BUSCAR, COORDINATE_BOX, SEARCH_BOX, click, find_window, xdo  # noqa: E402

ENTRY = "/usr/share/applications/org.example.Tesvilo.desktop"
KEY = "donostia"


def clipboard(before):
    """The clipboard's text once the program serves one other than `before`."""
    deadline = time.monotonic() + 10
    while True:
        got = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                             text=True, timeout=10).stdout
        if got != before or time.monotonic() > deadline:
            return got
        time.sleep(0.2)


def copy(window, at, before):
    click(window, at)
    xdo("windowfocus", "--sync", window)
    xdo("key", "--clearmodifiers", "--delay", "50", "ctrl+a", "ctrl+c")
    return clipboard(before)


def main():
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(ENTRY, encoding="utf-8")
    section = entry["Desktop Entry"]
    command = [w for w in shlex.split(section["Exec"]) if not w.startswith("%")]
    folder = section["Path"]
    with open(os.path.join(folder, "tesvilo0.txt"), encoding="utf-8") as f:
        towns = [line.rstrip("\n").split(":") for line in f]
    found = [t for t in towns if len(t) >= 9 and KEY.upper() in t[2]]
    assert len(found) == 1, f"the record file has {len(found)} towns with {KEY.upper()}"
    expected = f"{found[0][3].replace(',', '.')},{found[0][4].replace(',', '.')}"

    print(f"starting {command} in {folder}", flush=True)
    program = subprocess.Popen(command, cwd=folder, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
    try:
        window = find_window("Tesvilo", 30)
        assert window, "the installed program showed no window"
        assert not find_window(r"TALMIR \.\.Tesvilo", 0.5), "it did not find its record file"
        xdo("windowfocus", "--sync", window)
        xdo("type", "--delay", "50", KEY)
        click(window, BUSCAR)
        key = copy(window, SEARCH_BOX, "")
        assert key == KEY.upper(), f"the search box holds {key!r}"
        coordinates = copy(window, COORDINATE_BOX, key)
        assert coordinates == expected, f"found {coordinates!r}, expected {expected!r}"
        print(f"{KEY}: {found[0][2]} at {coordinates}", flush=True)
        xdo("windowfocus", "--sync", window)
        xdo("key", "alt+F4")
        out, _ = program.communicate(timeout=20)
        assert program.returncode == 0, f"exit status {program.returncode}: {out}"
    finally:
        if program.poll() is None:
            program.kill()
            print(program.communicate()[0], end="")


if __name__ == "__main__":
    main()
