#!/usr/bin/env python3
"""The built program from outside, on the display in DISPLAY, driven with
xdotool as a user would, or through AT-SPI as a screen reader or switch
access would: e2e.py PROGRAM DATA_DIR

PROGRAM may be preceded by a wrapper (valgrind ...) through TESVILO_WRAPPER.
TESVILO_LOCPATH names a folder of the locales C, es_ES, en_US and tr_TR in
UTF-8, which the tests of the desktop's language start the program in.
"""

import glob
import os
import re
import struct
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

import atspi
import desktop
from desktop import BUSCAR, COORDINATE_BOX, MENU_BAR, SEARCH_BOX

PROGRAM = None
DATA = None
# a program under valgrind starts much more slowly
SLOW = 1


def xdo(*args, timeout=10):
    return desktop.xdo(*args, timeout=timeout * SLOW)


def find_window(name, timeout=20):
    return desktop.find_window(name, timeout * SLOW)


def wait_gone(window, timeout=10):
    deadline = time.monotonic() + timeout * SLOW
    while time.monotonic() < deadline:
        if xdo("getwindowname", window).returncode != 0 or \
                window not in xdo("search", "--onlyvisible", "--name", ".").stdout.split():
            return True
        time.sleep(0.1)
    return False


def key(window, *keys):
    xdo("windowfocus", "--sync", window)
    xdo("key", "--clearmodifiers", "--delay", "50", *keys)


def click(window, at, factor=1):
    desktop.click(window, at, timeout=10 * SLOW, factor=factor)


def screenshot(window):
    """The window's pixels: (width, height, rows of (r, g, b))."""
    ppm = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], capture_output=True,
                         check=True, timeout=30).stdout
    # "P6", width, height, maxval, each followed by one blank, then the bytes
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
    width, height = int(header[1]), int(header[2])
    data = ppm[header.end():]
    rows = [[tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]
    return width, height, rows


def luminance(rgb):
    def channel(v):
        s = v / 255
        return s / 12.92 if s <= 0.04045 else ((s + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)


YELLOW = (255, 255, 176)


def clipboard(before="", timeout=5):
    """The clipboard's text, once the program serves one other than `before`:
    the keys that copy it may still wait their turn in the program."""
    deadline = time.monotonic() + timeout * SLOW
    while True:
        got = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                             text=True, timeout=10 * SLOW)
        if got.stdout not in ("", before) or time.monotonic() > deadline:
            return got.stdout
        time.sleep(0.2)


def copy_from(window, at, factor=1, before=""):
    """The text of the box at `at`, selected whole and copied as a user does."""
    click(window, at, factor)
    key(window, "ctrl+a", "ctrl+c")
    return clipboard(before)


def png(width, height, depth, colour, row, rows):
    """A PNG whose header gives width x height, the bit depth and the colour
    type, with `rows` rows of the bytes `row`: a few KB can claim gigabytes."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    packer = zlib.compressobj(9)
    pixels = b"".join(packer.compress(b"\0" + row) for _ in range(rows)) + packer.flush()
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels)
            + chunk(b"IEND", b""))


def peak_memory(pid):
    """The most memory a process has held, in MiB (VmHWM)."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise AssertionError(f"no VmHWM for {pid}")


# The desktop's language the program starts in unless a test gives another:
# the toolkit's own texts (its log box's title among them) in English,
# whatever the language of the machine that runs the tests.
ENGLISH_DESKTOP = {"LANG": "C.UTF-8", "LC_ALL": "", "LANGUAGE": "", "LC_MESSAGES": ""}


class Program:
    """The program started in a folder of its own: the shipped record file and
    logo unless told otherwise, and any `files` (name: bytes) besides."""

    def __init__(self, with_records=True, with_logo=True, env=None, files=None, program=None):
        self.dir = tempfile.mkdtemp(prefix="tesvilo-e2e-")
        if with_records:
            shutil.copy(os.path.join(DATA, "tesvilo0.txt"), self.dir)
        if with_logo:
            shutil.copy(os.path.join(DATA, "logo.png"), self.dir)
        for name, data in (files or {}).items():
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(data)
        wrapper = shlex.split(os.environ.get("TESVILO_WRAPPER", ""))
        self.proc = subprocess.Popen(wrapper + [program or PROGRAM], cwd=self.dir,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True,
                                     env={**os.environ, **ENGLISH_DESKTOP, **(env or {})})

    def finish(self, timeout=20):
        """Waits for the end; returns the exit status and the output."""
        try:
            out, _ = self.proc.communicate(timeout=timeout * SLOW)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            out, _ = self.proc.communicate()
            return None, out
        return self.proc.returncode, out

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.communicate()
        shutil.rmtree(self.dir, ignore_errors=True)


def menu_entry():
    """The keys of the menu entry that the build makes beside the program."""
    path, = glob.glob(os.path.join(os.path.dirname(PROGRAM), "*.desktop"))
    with open(path, encoding="utf-8") as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)


def window_icons(window, timeout=10):
    """The pictures of a window's _NET_WM_ICON: {(width, height): [ARGB]}, once
    it has them: the program gives them once the window is first drawn."""
    deadline = time.monotonic() + timeout * SLOW
    while True:
        out = subprocess.run(["xprop", "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c",
                              "=$0+", "_NET_WM_ICON"], capture_output=True, text=True,
                             check=True, timeout=30).stdout
        _, found, numbers = out.partition("=")
        if found or time.monotonic() > deadline:
            break
        time.sleep(0.1)
    values = [int(v) for v in numbers.split(",")] if found else []
    icons = {}
    while len(values) >= 2:
        width, height = values[0], values[1]
        icons[(width, height)] = values[2:2 + width * height]
        values = values[2 + width * height:]
    return icons


def window_class(window):
    """A window's WM_CLASS: (instance, class)."""
    out = subprocess.run(["xprop", "-id", window, "WM_CLASS"], capture_output=True, text=True,
                         check=True, timeout=30).stdout
    return tuple(re.findall(r'"([^"]*)"', out))


def locale_env(name):
    """The environment of a desktop in the locale name, one of TESVILO_LOCPATH."""
    return {"LOCPATH": os.environ["TESVILO_LOCPATH"], "LANG": name, "LC_ALL": "",
            "LANGUAGE": "", "LC_MESSAGES": ""}


# The search box's menu and a message box's texts, in the desktop's language.
TOOLKIT_TEXTS = {
    "C.UTF-8": (["Cut", "Copy", "Paste", "Delete", "Select All"], "Information", "OK"),
    "en_US.UTF-8": (["Cut", "Copy", "Paste", "Delete", "Select All"], "Information", "OK"),
    "es_ES.UTF-8": (["Cortar", "Copiar", "Pegar", "Eliminar", "Seleccionar todo"], "Información",
                    "Aceptar"),
    "tr_TR.UTF-8": (["Kes", "Kopyala", "Yapıştır", "Sil", "Tümünü Seç"], "Bilgi", "Tamam"),
}


class EndToEnd(unittest.TestCase):
    def start(self, **kwargs):
        program = Program(**kwargs)
        self.addCleanup(program.close)
        return program

    def bus(self):
        """A private accessibility bus, which the programs started after it join."""
        bus = atspi.Bus()
        self.addCleanup(bus.close)
        return bus

    def application(self, bus, program):
        app = bus.application(program.proc.pid, timeout=20 * SLOW)
        self.assertIsNotNone(app, "the program is not on the accessibility bus")
        return app

    def control(self, bus, app, role, name):
        found = bus.find(app, role, name, timeout=10 * SLOW)
        self.assertIsNotNone(found, f"no {role} named {name!r}")
        return found

    def main_window(self):
        window = find_window("Tesvilo")
        self.assertIsNotNone(window, "no window named Tesvilo")
        return window

    def test_about_box_and_alt_f4(self):
        program = self.start()
        window = self.main_window()
        key(window, "F1")
        about = find_window("TALMIR")
        self.assertIsNotNone(about, "F1 opened no window named TALMIR")
        key(about, "Return")
        self.assertTrue(wait_gone(about), "the About box stayed open")
        key(window, "alt+F4")
        status, out = program.finish()
        self.assertEqual(status, 0, out)

    def test_missing_record_file_is_reported_first(self):
        program = self.start(with_records=False)
        message = find_window(r"TALMIR \.\.Tesvilo")
        self.assertIsNotNone(message, "no message about the missing record file")
        self.assertIsNone(find_window("Tesvilo", timeout=1),
                          "the main window came before the message")
        # shown before the main window is drawn, it has the icon at once
        self.assertIn((48, 48), window_icons(message, timeout=0), "the message has no icon")
        key(message, "Return")
        window = self.main_window()
        key(window, "alt+F4")
        status, out = program.finish()
        self.assertEqual(status, 0, out)

    def test_buscar_upper_cases_the_key_and_shows_copyable_coordinates(self):
        program = self.start()
        window = self.main_window()
        # no click first: the keyboard starts in the search box
        xdo("windowfocus", "--sync", window)
        xdo("type", "--delay", "50", "madrid")
        # the program takes the clicks and keys in the order they come
        click(window, BUSCAR)
        self.assertEqual(copy_from(window, SEARCH_BOX), "MADRID")
        # the coordinate box holds "lat,lon" with decimal dots, ready to copy
        coords = copy_from(window, COORDINATE_BOX, before="MADRID")
        lat, _, lon = coords.partition(",")
        self.assertTrue(lat and lon, coords)
        self.assertTrue(36 < float(lat) < 44 and -10 < float(lon) < 5, coords)
        key(window, "alt+F4")
        status, out = program.finish()
        self.assertEqual(status, 0, out)

    def test_larger_desktop_text_grows_the_window(self):
        # the desktop's font at 14 points, where GTK reads it
        settings = tempfile.mkdtemp(prefix="tesvilo-e2e-gtk-")
        self.addCleanup(shutil.rmtree, settings, True)
        os.makedirs(os.path.join(settings, "gtk-3.0"))
        with open(os.path.join(settings, "gtk-3.0", "settings.ini"), "w") as f:
            f.write("[Settings]\ngtk-font-name=Sans 14\n")
        program = self.start(env={"XDG_CONFIG_HOME": settings})
        window = self.main_window()
        factor = desktop.scale(window)
        self.assertGreaterEqual(factor, 1.4, "the window did not grow with the text")
        # every control where the grown layout puts it: a search, and the
        # coordinates copied whole
        xdo("windowfocus", "--sync", window)
        xdo("type", "--delay", "50", "raspeig")
        click(window, BUSCAR, factor)
        time.sleep(0.5 * SLOW)
        coords = copy_from(window, COORDINATE_BOX, factor)
        lat, _, lon = coords.partition(",")
        self.assertTrue(36 < float(lat) < 44 and -10 < float(lon) < 5, coords)
        key(window, "alt+F4")
        status, out = program.finish()
        self.assertEqual(status, 0, out)

    def test_dark_theme_text_reads_on_the_yellow(self):
        program = self.start(env={"GTK_THEME": "Adwaita:dark"})
        window = self.main_window()
        xdo("windowfocus", "--sync", window)
        xdo("type", "--delay", "50", "madrid")
        click(window, BUSCAR)
        time.sleep(1.0 * SLOW)
        width, height, rows = screenshot(window)
        # the captions, and the value labels beside them (client coordinates;
        # the boxes, which keep the theme's colours, are left out)
        areas = {
            "captions": (8, 60, 90, 272),
            "community to town": (104, 60, 340, 130),
            "latitude": (64, 134, 128, 150),
            "altitude to women": (96, 180, 340, 272),
            "count caption": (8, 328, 88, 346),
        }
        for name, (x0, y0, x1, y1) in areas.items():
            with self.subTest(area=name):
                pixels = [rows[y + MENU_BAR][x] for y in range(y0, y1) for x in range(x0, x1)]
                background = max(set(pixels), key=pixels.count)
                self.assertEqual(background, YELLOW)
                ink = [p for p in pixels if p != YELLOW]
                self.assertTrue(ink, "no text drawn")
                best = max(contrast(p, YELLOW) for p in ink)
                self.assertGreaterEqual(best, 4.5, f"the text's strongest contrast is {best:.2f}")
        key(window, "alt+F4")
        status, out = program.finish()
        self.assertEqual(status, 0, out)

    def search_madrid(self, window):
        """Searches for MADRID and gives the coordinates copied from the box."""
        xdo("windowfocus", "--sync", window)
        xdo("type", "--delay", "50", "madrid")
        click(window, BUSCAR)
        lat, _, lon = copy_from(window, COORDINATE_BOX).partition(",")
        return float(lat), float(lon)

    def assert_finds_madrid(self, window):
        # the first town with MADRID in its name, somewhere in the peninsula
        lat, lon = self.search_madrid(window)
        self.assertTrue(36 < lat < 44 and -10 < lon < 5, (lat, lon))

    def quit(self, program, window):
        key(window, "alt+F4")
        status, out = program.finish()
        self.assertEqual(status, 0, out)

    def logo_told(self):
        """Dismisses the toolkit's log box, which tells why no logo is shown."""
        told = find_window("Tesvilo Error")
        self.assertIsNotNone(told, "nothing said that the logo was not shown")
        key(told, "Return")
        self.assertTrue(wait_gone(told), "the log box stayed open")

    def test_logos_of_other_formats_are_not_decoded(self):
        # each once faulted in its decoder before the window came up
        fixtures = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "logos")
        for name in sorted(os.listdir(fixtures)):
            with self.subTest(logo=name), open(os.path.join(fixtures, name), "rb") as f:
                program = self.start(with_logo=False, files={"logo.png": f.read()})
                self.logo_told()
                window = self.main_window()
                self.assert_finds_madrid(window)
                self.quit(program, window)

    def test_logo_claiming_26000_x_26000_takes_no_more_memory(self):
        # The peak of a run with a PNG of 9.5 KB whose header claims 26,000 x
        # 26,000 pixels, and of one with a PNG of the usual size whose text
        # chunk claims 2 GiB, against a run without a logo after them; a run
        # before all takes what the first program on an X server takes once
        # more.
        huge = png(26000, 26000, 1, 0, bytes(26000 // 8), 3000)
        small = png(96, 60, 1, 0, bytes(12), 60)
        text = small[:-12] + b"\x7f\xff\xff\xfftEXt" + bytes(8) + small[-12:]
        peaks = []
        for files in ({}, {"logo.png": huge}, {"logo.png": text}, {}):
            program = self.start(with_logo=False, files=files)
            self.logo_told()
            window = self.main_window()
            self.assert_finds_madrid(window)
            peaks.append(peak_memory(program.proc.pid))
            self.quit(program, window)
        print(f"peak memory, MiB: without a logo {peaks[0]:.1f} and {peaks[3]:.1f},"
              f" with the 26,000 x 26,000 PNG {peaks[1]:.1f},"
              f" with the 2 GiB text chunk {peaks[2]:.1f}", file=sys.stderr)
        self.assertLess(peaks[1], peaks[3] + 20, peaks)
        self.assertLess(peaks[2], peaks[3] + 20, peaks)

    def test_fresh_build_shows_its_icon_and_installed_reads_its_data_folder(self):
        # A build folder of its own, configured for a scratch prefix, with
        # the program's target alone, as `make run` builds it in a fresh
        # clone; then installed under that prefix. Unoptimised and without
        # debug data: its steps are what is tested here, not its code.
        prefix = tempfile.mkdtemp(prefix="tesvilo-e2e-prefix-")
        self.addCleanup(shutil.rmtree, prefix, True)
        build = os.path.join(prefix, "build")
        configure = ["cmake", "-S", os.path.dirname(DATA), "-B", build, "-DBUILD_TESTING=OFF",
                     "-DCMAKE_BUILD_TYPE=None", f"-DCMAKE_INSTALL_PREFIX={prefix}",
                     f"-DTESVILO_SANITIZE={os.environ.get('TESVILO_SANITIZE', 'OFF')}"]
        compiler = os.environ.get("TESVILO_CXX")
        if compiler:
            configure.append(f"-DCMAKE_CXX_COMPILER={compiler}")
        for step in (configure, ["cmake", "--build", build, "-j", "4", "--target", "tesvilo"]):
            done = subprocess.run(step, capture_output=True, text=True, timeout=600)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

        # the first `make run`'s window has the program's icon, on a desktop
        # whose icon theme has none of the program's
        empty = tempfile.mkdtemp(prefix="tesvilo-e2e-share-")
        self.addCleanup(shutil.rmtree, empty, True)
        program = self.start(program=os.path.join(build, "tesvilo"),
                             env={"XDG_DATA_DIRS": empty})
        window = self.main_window()
        icons = window_icons(window)
        self.assertIn((48, 48), icons, "the window has no icon of its own")
        self.assertTrue(any(argb >> 24 for argb in icons[(48, 48)]), "an empty icon")
        self.quit(program, window)

        done = subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                              capture_output=True, text=True, timeout=600)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        installed = os.path.join(prefix, "bin", "tesvilo")

        # installed, on a desktop whose icon theme is the default and finds
        # none of the program's: the sizes it installed, read where it
        # installed them
        program = self.start(program=installed, env={"XDG_DATA_DIRS": empty})
        window = self.main_window()
        self.assertEqual(sorted(window_icons(window)), [(n, n) for n in (16, 24, 32, 48, 64)])
        self.quit(program, window)

        # installed, on a desktop of another icon theme that has an icon of
        # its own for the program, a plain red square: the theme's
        theme = os.path.join(empty, "icons", "Rojo")
        os.makedirs(os.path.join(theme, "48x48", "apps"))
        with open(os.path.join(theme, "index.theme"), "w") as f:
            f.write("[Icon Theme]\nName=Rojo\nDirectories=48x48/apps\n\n"
                    "[48x48/apps]\nSize=48\nType=Fixed\n")
        os.symlink("/usr/share/mime", os.path.join(empty, "mime"))
        subprocess.run(["convert", "-size", "48x48", "xc:#ff0000",
                        os.path.join(theme, "48x48", "apps", menu_entry()["Icon"] + ".png")],
                       check=True, timeout=30)
        config = os.path.join(empty, "config")
        os.makedirs(os.path.join(config, "gtk-3.0"))
        with open(os.path.join(config, "gtk-3.0", "settings.ini"), "w") as f:
            f.write("[Settings]\ngtk-icon-theme-name=Rojo\n")
        program = self.start(program=installed,
                             env={"XDG_DATA_DIRS": empty, "XDG_CONFIG_HOME": config})
        window = self.main_window()
        self.assertEqual(set(window_icons(window)[(48, 48)]), {0xFFFF0000})
        self.quit(program, window)

        # installed, started in an empty folder: the shipped towns and logo
        program = self.start(with_records=False, with_logo=False, program=installed)
        window = self.main_window()
        self.assertIsNone(find_window(r"TALMIR \.\.Tesvilo", timeout=1),
                          "the installed program found no record file")
        self.assertIsNone(find_window("Tesvilo Error", timeout=1), "no logo")
        self.assert_finds_madrid(window)
        _, _, rows = screenshot(window)
        logo = [rows[y + MENU_BAR][x] for y in range(1, 61) for x in range(1, 97)]
        self.assertTrue(any(p != YELLOW for p in logo), "no logo drawn")
        self.quit(program, window)

        # a folder with a record file of its own, and its own logo: both read
        records = "Comunidad:Provincia:VILLAPRUEBA:10,5:20,25:1:2:1:1\n".encode()
        red = png(8, 8, 8, 2, b"\xff\0\0" * 8, 8)
        program = self.start(with_records=False, with_logo=False, program=installed,
                             files={"tesvilo0.txt": records, "logo.png": red})
        window = self.main_window()
        xdo("windowfocus", "--sync", window)
        xdo("type", "--delay", "50", "villa")
        click(window, BUSCAR)
        self.assertEqual(copy_from(window, COORDINATE_BOX), "10.5,20.25")
        _, _, rows = screenshot(window)
        self.assertEqual(rows[4 + MENU_BAR][4], (255, 0, 0), "not the folder's own logo")
        self.quit(program, window)

    def test_icons_beside_the_program_are_read_with_the_logos_care(self):
        # a copy of the program with its rendered 48x48 icon beside it, then
        # with a named pipe and a PNG whose text chunk claims 2 GiB among
        # them, on a desktop whose icon theme has no icon of the program's
        folder = tempfile.mkdtemp(prefix="tesvilo-e2e-icons-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copy2(PROGRAM, folder)
        icons = os.path.join(folder, "icons")
        os.makedirs(icons)
        shutil.copy2(os.path.join(os.path.dirname(PROGRAM), "icons", "48x48.png"), icons)
        small = png(24, 24, 1, 0, bytes(3), 24)
        hostile = small[:-12] + b"\x7f\xff\xff\xfftEXt" + bytes(8) + small[-12:]
        empty = tempfile.mkdtemp(prefix="tesvilo-e2e-share-")
        self.addCleanup(shutil.rmtree, empty, True)
        peaks = []
        for extra in (False, True, False):
            for name in ("16x16.png", "24x24.png"):
                if os.path.lexists(os.path.join(icons, name)):
                    os.remove(os.path.join(icons, name))
            if extra:
                os.mkfifo(os.path.join(icons, "16x16.png"))
                with open(os.path.join(icons, "24x24.png"), "wb") as f:
                    f.write(hostile)
            program = self.start(program=os.path.join(folder, "tesvilo"),
                                 env={"XDG_DATA_DIRS": empty})
            window = self.main_window()
            self.assertEqual(sorted(window_icons(window)), [(48, 48)])
            self.assertIsNone(find_window("Tesvilo Error", timeout=1), "a word about the icons")
            peaks.append(peak_memory(program.proc.pid))
            key(window, "alt+F4")
            self.assertEqual(program.finish()[0], 0)
        self.assertLess(peaks[1], peaks[2] + 20, peaks)

    def test_window_has_the_menu_entrys_icon_and_class(self):
        entry = menu_entry()
        # An icon theme of its own, not the machine's, where a package test
        # may be installing or removing the program's icons meanwhile (the
        # machine's MIME data, by which pictures are told apart, beside it),
        # whose icon of the menu entry's Icon name is a plain red square.
        share = tempfile.mkdtemp(prefix="tesvilo-e2e-share-")
        self.addCleanup(shutil.rmtree, share, True)
        hicolor = os.path.join(share, "icons", "hicolor")
        apps = os.path.join(hicolor, "48x48", "apps")
        os.makedirs(apps)
        shutil.copy("/usr/share/icons/hicolor/index.theme", hicolor)
        os.symlink("/usr/share/mime", os.path.join(share, "mime"))
        subprocess.run(["convert", "-size", "48x48", "xc:#ff0000",
                        os.path.join(apps, entry["Icon"] + ".png")], check=True, timeout=30)

        # run from the build: the icon's sizes the build renders beside it
        # that a window manager draws, up to 64 pixels, though the icon theme
        # has an icon of that name
        rendered = sorted(int(os.path.basename(p).split("x")[0])
                          for p in glob.glob(os.path.join(os.path.dirname(PROGRAM), "icons",
                                                          "*.png")))
        self.assertIn(256, rendered, "the build renders no icon for launchers")
        program = self.start(env={"XDG_DATA_DIRS": share})
        window = self.main_window()
        icons = window_icons(window)
        self.assertEqual(sorted(icons), [(size, size) for size in rendered if size <= 64])
        # the pin's pixels as the build drew them (colours within rounding)
        drawn = subprocess.run(["convert", os.path.join(os.path.dirname(PROGRAM), "icons",
                                                        "48x48.png"), "-depth", "8", "rgba:-"],
                               capture_output=True, check=True, timeout=30).stdout
        self.assertTrue(any(drawn[3::4]), "an empty picture")
        for i, argb in enumerate(icons[(48, 48)]):
            r, g, b, a = drawn[i * 4:i * 4 + 4]
            self.assertEqual(argb >> 24, a, f"pixel {i}")
            if a > 64:
                shown = ((argb >> 16) & 255, (argb >> 8) & 255, argb & 255)
                self.assertLessEqual(max(abs(x - y) for x, y in zip(shown, (r, g, b))), 4,
                                     f"pixel {i}")
        instance, wm_class = window_class(window)
        self.assertEqual(wm_class, entry["StartupWMClass"])
        key(window, "alt+F4")
        self.assertEqual(program.finish()[0], 0)

        # installed, with no icons beside it (a copy of the program here):
        # the icon theme's, which only the menu entry's Icon name leads to
        alone = os.path.join(share, "tesvilo")
        shutil.copy(PROGRAM, alone)
        program = self.start(env={"XDG_DATA_DIRS": share}, program=alone)
        window = self.main_window()
        icons = window_icons(window)
        self.assertIn((48, 48), icons)
        self.assertEqual(set(icons[(48, 48)]), {0xFFFF0000})
        self.assertEqual(window_class(window)[1], entry["StartupWMClass"])
        key(window, "alt+F4")
        self.assertEqual(program.finish()[0], 0)

    def test_screen_reader_is_told_each_search_step(self):
        bus = self.bus()
        program = self.start()
        app = self.application(bus, program)
        heard = bus.listen("object:state-changed:showing")
        box = self.control(bus, app, "text", "Población a buscar")
        buscar = self.control(bus, app, "push button", "Buscar")
        siguiente = self.control(bus, app, "push button", "Siguiente")
        count = self.control(bus, app, "text", "Encontrados")

        def told():
            event = bus.wait_for(heard, lambda e: e[1] == "notification" and e[3] == 1,
                                 timeout=10 * SLOW)
            self.assertIsNotNone(event, "no notification came")
            heard.clear()
            return event[2]

        def shown():
            # the town and its province: the last nine labels are the values
            values = bus.names(app, "label")[-9:]
            return values[2], values[1]

        box.set_text_contents("alcalá de")
        bus.press(buscar)
        message = told()
        first, province = shown()
        self.assertTrue(first.startswith("ALCALÁ DE "), first)
        self.assertEqual(message, f"{count.get_text(0, -1)} encontrados. {first}, {province}")
        bus.press(siguiente)
        message = told()
        town, province = shown()
        self.assertNotEqual(town, first)
        self.assertEqual(message, f"{town}, {province}")
        box.set_text_contents("ZZZZZ")
        bus.press(siguiente)
        self.assertEqual(told(), "No hay más poblaciones")
        bus.press(buscar)
        self.assertEqual(told(), "0 encontrados")
        self.assertEqual(shown(), (town, province), "the town shown changed")

    def test_salir_pressed_through_accessibility_ends_at_once(self):
        bus = self.bus()
        for role in ("push button", "menu item"):
            with self.subTest(role=role):
                program = self.start()
                window = self.main_window()
                app = self.application(bus, program)
                salir = self.control(bus, app, role, "Salir")
                # nothing else comes from the window system meanwhile: the
                # window goes at once, and the program ends (a sanitizer's
                # build first checks its memory for leaks, which may take
                # seconds on a busy machine)
                bus.press(salir)
                self.assertTrue(wait_gone(window, timeout=1), "the window stayed a second later")
                status, out = program.finish()
                self.assertEqual(status, 0, out)

    def test_toolkit_speaks_the_desktops_language(self):
        bus = self.bus()
        for name, (menu, kind, ok) in TOOLKIT_TEXTS.items():
            with self.subTest(locale=name):
                program = self.start(with_records=False, env=locale_env(name))
                app = self.application(bus, program)
                # the message box: the program's words, the toolkit's
                # kind of box and button
                alert = self.control(bus, app, "alert", kind)
                self.assertEqual(bus.names(alert, "label")[0], "Error abriendo fichero")
                bus.press(self.control(bus, alert, "push button", ok))
                window = self.main_window()
                click(window, SEARCH_BOX)
                xdo("click", "3")
                popup = self.control(bus, app, "menu", "")
                items = bus.names(popup, "menu item")
                self.assertEqual(items[:len(menu)], menu)
                xdo("key", "Escape")
                # the program's own texts as written
                frame = self.control(bus, app, "frame", "Tesvilo")
                self.assertEqual(bus.names(frame, "menu"), ["Menu", "Ayuda"])
                self.assertEqual(bus.names(frame, "push button"),
                                 ["Salir", "Buscar", "Siguiente"])
                labels = bus.names(frame, "label")
                self.assertEqual(labels[2:12], ["Comunidad", "Provincia", "Población",
                                                "Latitud", "Longitud", "GD (grados decimales)",
                                                "Altitud", "Habitantes", "Hombres", "Mujeres"])
                self.assertEqual(labels[-9:], ["-"] * 9)
                key(window, "alt+F4")
                self.assertEqual(program.finish()[0], 0)

    def test_search_alike_in_every_desktop_language(self):
        keys = ["madrid", "villaviciosa", "alcalá", "coruña", "ıi", ""]
        seen = {}
        bus = self.bus()
        for name in ["C", "C.UTF-8", "es_ES.UTF-8", "en_US.UTF-8", "tr_TR.UTF-8"]:
            with self.subTest(locale=name):
                program = self.start(env=locale_env(name))
                app = self.application(bus, program)
                box = self.control(bus, app, "text", "Población a buscar")
                buscar = self.control(bus, app, "push button", "Buscar")
                count = self.control(bus, app, "text", "Encontrados")
                coords = self.control(bus, app, "text", "GD (grados decimales)")
                heard = bus.listen("object:state-changed:showing")
                results = []
                for typed in keys:
                    box.set_text_contents(typed)
                    bus.press(buscar)
                    event = bus.wait_for(heard, lambda e: e[1] == "notification",
                                         timeout=10 * SLOW)
                    self.assertIsNotNone(event, typed)
                    heard.clear()
                    labels = bus.names(app, "label")
                    results.append((box.get_text(0, -1), count.get_text(0, -1),
                                    labels[-9:], coords.get_text(0, -1), event[2]))
                seen[name] = results
                program.close()
        today = seen["C"]
        # what the C locale finds, as the program always has
        self.assertEqual([r[0] for r in today],
                         ["MADRID", "VILLAVICIOSA", "ALCALÁ", "CORUÑA", "II", ""])
        for box, count, values, coords, told in today:
            self.assertRegex(count, r"^[0-9]+$")
            self.assertRegex(coords, r"^-?[0-9]+\.[0-9]+,-?[0-9]+\.[0-9]+$")
        self.assertEqual(today[0][2][2], "MADRID")
        for name, results in seen.items():
            with self.subTest(locale=name):
                self.assertEqual(results, today)


if __name__ == "__main__":
    if len(sys.argv) < 3 or not os.environ.get("DISPLAY"):
        sys.exit("usage: e2e.py PROGRAM DATA_DIR [TEST...], with DISPLAY set (make test does it)")
    PROGRAM = os.path.abspath(sys.argv[1])
    DATA = os.path.abspath(sys.argv[2])
    SLOW = int(os.environ.get("TESVILO_SLOW", "1"))
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
