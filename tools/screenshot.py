#!/usr/bin/env python3
"""Takes the README's picture of the window: the program on the shipped data,
under a private X server, after a search for "madrid".
  tools/screenshot.py [PROGRAM] [OUT.png]
GTK_THEME=Adwaita:dark takes it under GTK's dark theme, and
TESVILO_SCREENSHOT_FONT="Sans 14" with the desktop's text in that font (GTK's
gtk-font-name, in a settings file of its own)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests"))

import desktop  # noqa: E402


def take(program, out):
    env = dict(os.environ)
    settings = tempfile.mkdtemp(prefix="tesvilo-screenshot-")
    font = os.environ.get("TESVILO_SCREENSHOT_FONT")
    if font:
        # GTK reads the desktop's font from $XDG_CONFIG_HOME/gtk-3.0/settings.ini
        os.makedirs(os.path.join(settings, "gtk-3.0"))
        with open(os.path.join(settings, "gtk-3.0", "settings.ini"), "w") as f:
            f.write(f"[Settings]\ngtk-font-name={font}\n")
        env["XDG_CONFIG_HOME"] = settings
    proc = subprocess.Popen([program], cwd=os.path.join(ROOT, "data"), env=env)
    try:
        window = desktop.find_window("Tesvilo")
        if not window:
            sys.exit("screenshot.py: the program showed no window")
        factor = desktop.scale(window)
        desktop.xdo("windowfocus", "--sync", window)
        desktop.click(window, desktop.SEARCH_BOX, factor=factor)
        desktop.xdo("type", "--delay", "40", "madrid")
        desktop.click(window, desktop.BUSCAR, factor=factor)
        desktop.xdo("mousemove", "1000", "760")
        time.sleep(0.5)
        subprocess.run(["import", "-window", window, out], check=True)
    finally:
        proc.kill()
        proc.wait()
        shutil.rmtree(settings, ignore_errors=True)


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
