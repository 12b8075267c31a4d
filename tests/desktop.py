"""The program's window seen from outside, on the X display in DISPLAY:
finding it and where its controls are, for the end-to-end tests, the
package check and the README's screenshots."""

import subprocess
import time

# The frame's X window holds the menu bar above the client area, whose
# controls sit at the window's fixed positions; clicks aim at their middles,
# which leaves room for a menu bar some pixels taller or shorter.
MENU_BAR = 25

# The frame's width at the desktop's usual text; with larger text the whole
# window, menu bar and all, grows by the one factor its width shows.
WIDTH = 350

# The middles of the controls a user clicks, in client coordinates at the
# usual text.
SEARCH_BOX = (72, 304)
BUSCAR = (189, 304)
COORDINATE_BOX = (211, 164)


def xdo(*args, timeout=10):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=timeout)


def find_window(name, timeout=20):
    """The id of a visible window whose title is exactly `name`, or None."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        ids = xdo("search", "--onlyvisible", "--name", f"^{name}$").stdout.split()
        if ids:
            return ids[-1]
        time.sleep(0.1)
    return None


def scale(window):
    """How far the window has grown with the desktop's text."""
    geometry = xdo("getwindowgeometry", "--shell", window).stdout
    width = int(dict(line.split("=", 1) for line in geometry.split())["WIDTH"])
    return width / WIDTH


def click(window, at, timeout=10, factor=1):
    """Clicks the control whose middle is at `at`, in client coordinates at
    the usual text, in a window grown by `factor`."""
    x, y = at
    xdo("mousemove", "--window", window, str(round(x * factor)),
        str(round((y + MENU_BAR) * factor)), "click", "1", timeout=timeout)
