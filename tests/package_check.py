#!/usr/bin/env python3
"""Checks the Debian package that `make package` built in BUILD_DIR:

- lintian reports no error and no warning on it;
- hardening-check finds every protection Debian's flags give;
- a second build of the same commit, in AGAIN_DIR, gave the same bytes;
- the menu entry and the AppStream data pass their validators;
- the package installs with apt-get, lists exactly the expected files, and
  the installed program, started as the menu entry starts it (its Exec= line
  in its Path=), shows its window on the record file that ships with it;
- it removes cleanly.

The install steps change the system, so they run only as root (as in CI) or
with password-less sudo, and never where a tesvilo package is installed
already.  Usage: package_check.py BUILD_DIR AGAIN_DIR (with DISPLAY set)."""

import configparser
import glob
import hashlib
import os
import shlex
import subprocess
import sys
import tempfile

from desktop import find_window

APP_ID = "org.example.Tesvilo"
EXPECTED = {
    "/usr/bin/tesvilo",
    "/usr/share/tesvilo/tesvilo0.txt",
    "/usr/share/tesvilo/logo.png",
    f"/usr/share/applications/{APP_ID}.desktop",
    f"/usr/share/metainfo/{APP_ID}.metainfo.xml",
    "/usr/share/man/man1/tesvilo.1.gz",
    "/usr/share/doc/tesvilo/copyright",
    "/usr/share/doc/tesvilo/changelog.gz",
    "/usr/share/lintian/overrides/tesvilo",
    f"/usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
} | {f"/usr/share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in (16, 24, 32, 48, 64, 128, 256)}


def run(*cmd, **kwargs):
    print("+", " ".join(cmd), flush=True)
    return subprocess.run(cmd, check=True, **kwargs)


def installed(package):
    got = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package], capture_output=True,
                         text=True)
    return "install ok installed" in got.stdout


def start_from_menu_entry():
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(f"/usr/share/applications/{APP_ID}.desktop", encoding="utf-8")
    section = entry["Desktop Entry"]
    # field codes such as %f do not occur, but a launcher would drop them
    command = [w for w in shlex.split(section["Exec"]) if not w.startswith("%")]
    print(f"starting {command} in {section['Path']}", flush=True)
    program = subprocess.Popen(command, cwd=section["Path"], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
    try:
        window = find_window("Tesvilo", 20)
        assert window, "the installed program showed no window"
        assert not find_window(r"TALMIR \.\.Tesvilo", 0.5), "it did not find its record file"
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        subprocess.run(["xdotool", "key", "alt+F4"], check=True)
        out, _ = program.communicate(timeout=20)
        assert program.returncode == 0, f"exit status {program.returncode}: {out}"
    finally:
        if program.poll() is None:
            program.kill()


# hardening-check's lines that cannot say yes here, and why:
# - no function of the program has a stack frame of a page or more, so GCC's
#   -fstack-clash-protection has nothing to probe and the check finds none;
# - Debian 12's C library start files carry no CET mark, so the linker drops
#   the IBT and SHSTK mark that -fcf-protection puts on our code from every
#   program linked with them.
NOT_YES = {
    "Stack clash protection": "unknown, no -fstack-clash-protection instructions found",
    "Control flow integrity": "no, not found!",
}


def package(build):
    debs = glob.glob(os.path.join(build, "tesvilo_*.deb"))
    assert len(debs) == 1, f"expected one package in {build}, found {debs}"
    return os.path.abspath(debs[0])


def lintian_clean(deb):
    got = subprocess.run(["lintian", "--pedantic", "--display-info", deb], capture_output=True,
                         text=True)
    print(got.stdout, end="", flush=True)
    bad = [line for line in got.stdout.splitlines() if line.startswith(("E:", "W:"))]
    assert not bad, f"lintian: {bad}"
    # info and pedantic tags are put right or overridden, each with a reason
    rest = [line for line in got.stdout.splitlines() if line.startswith(("I:", "P:"))]
    assert not rest, f"lintian: {rest}"


def hardened(deb):
    with tempfile.TemporaryDirectory() as tree:
        run("dpkg-deb", "-x", deb, tree)
        got = subprocess.run(["hardening-check", os.path.join(tree, "usr/bin/tesvilo")],
                             capture_output=True, text=True)
    print(got.stdout, end="", flush=True)
    lines = [line.strip().split(": ", 1) for line in got.stdout.splitlines()[1:] if ": " in line]
    assert len(lines) >= 7, f"hardening-check said: {got.stdout}"
    for name, verdict in lines:
        expected = NOT_YES.get(name)
        assert verdict.startswith("yes") or verdict == expected, f"{name}: {verdict}"


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def main(build, again):
    deb = package(build)
    lintian_clean(deb)
    hardened(deb)
    second = package(again)
    assert digest(deb) == digest(second), f"{deb} and {second} differ: the build is not reproducible"
    print(f"package check: two builds give the same package, {digest(deb)}")

    run("desktop-file-validate", os.path.join(build, f"{APP_ID}.desktop"))
    run("appstreamcli", "validate", "--no-net", os.path.join(build, f"{APP_ID}.metainfo.xml"))

    if os.geteuid() == 0:
        sudo = []
    elif subprocess.run(["sudo", "-n", "true"], capture_output=True).returncode == 0:
        sudo = ["sudo", "-n"]
    else:
        print("package check: install steps skipped (they need root or password-less sudo)")
        return 0
    if installed("tesvilo"):
        print("package check: install steps skipped (a tesvilo package is installed already)")
        return 0

    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    run(*sudo, "apt-get", "install", "-y", "-qq", "--no-install-recommends", deb, env=env)
    try:
        listed = subprocess.run(["dpkg", "-L", "tesvilo"], check=True, capture_output=True,
                                text=True).stdout.split("\n")
        files = {p for p in listed if p and os.path.isfile(p)}
        assert files == EXPECTED, (f"missing {sorted(EXPECTED - files)}, "
                                   f"unexpected {sorted(files - EXPECTED)}")
        start_from_menu_entry()
    finally:
        run(*sudo, "apt-get", "purge", "-y", "-qq", "tesvilo", env=env)
    assert not installed("tesvilo"), "the package is still installed"
    left = sorted(p for p in EXPECTED if os.path.exists(p))
    assert not left, f"left behind: {left}"
    assert not os.path.exists("/usr/share/tesvilo"), "left behind: /usr/share/tesvilo"
    print("package check: installed, listed, started from its menu entry and removed")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or not os.environ.get("DISPLAY"):
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
