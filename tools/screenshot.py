#!/usr/bin/env python3
"""Takes the README's picture of the window: the program on the shipped data,
under a private X server, after a search for "madrid".
  tools/screenshot.py [PROGRAM] [OUT.png]
GTK_THEME=Adwaita:dark takes it under GTK's dark theme."""

import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests"))

import desktop  # noqa: E402


def take(program, out):
    proc = subprocess.Popen([program], cwd=os.path.join(ROOT, "data"))
    try:
        window = desktop.find_window("Tesvilo")
        if not window:
            sys.exit("screenshot.py: the program showed no window")
        desktop.xdo("windowfocus", "--sync", window)
        desktop.click(window, desktop.SEARCH_BOX)
        desktop.xdo("type", "--delay", "40", "madrid")
        desktop.click(window, desktop.BUSCAR)
        desktop.xdo("mousemove", "500", "500")
        time.sleep(0.5)
        subprocess.run(["import", "-window", window, out], check=True)
    finally:
        proc.kill()
        proc.wait()


def main():
    program = os.path.realpath(sys.argv[1] if len(sys.argv) > 1
                               else os.path.join(ROOT, "build", "tesvilo"))
    out = os.path.abspath(sys.argv[2] if len(sys.argv) > 2
                          else os.path.join(ROOT, "docs", "screenshot.png"))
    if os.environ.get("TESVILO_SCREENSHOT_DISPLAY") != os.environ.get("DISPLAY", ""):
        # on a private X server of its own, so that nothing else is drawn
        env = dict(os.environ)
        command = [os.path.join(ROOT, "tools", "with-xvfb"), "sh", "-c",
                   'TESVILO_SCREENSHOT_DISPLAY="$DISPLAY" exec "$@"', "sh",
                   sys.executable, os.path.abspath(__file__), program, out]
        sys.exit(subprocess.run(command, env=env).returncode)
    take(program, out)


if __name__ == "__main__":
    main()
