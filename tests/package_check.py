#!/usr/bin/env python3
"""Checks the Debian packages that `make package` built in BUILD_DIR:

- lintian --pedantic reports nothing on the upload (.changes: the source
  package, each binary package and the .buildinfo) and on the binary package
  built for arm64 in ARM64_DIR, but what debian/*lintian-overrides explains;
- hardening-check finds every protection Debian's flags give, and the
  -dbgsym package holds the debug data of the very program shipped;
- a second build of the same tree, in AGAIN_DIR (make package-check builds
  it without the tests), gave the same bytes: each .deb, the .dsc, the orig
  tarball and the Debian one (the .buildinfo says when it was built, and the
  .changes holds the .buildinfo's checksums);
- the arm64 package holds the program built for arm64, with the
  protections Debian's flags give there;
- the installed menu entry, AppStream data and manual page pass their
  validators;
- the package installs with apt-get and lists exactly the expected files;
  the installed program, started as the menu entry starts it (its Exec= line
  in its Path=), shows its window on the record file that ships with it;
  autopkgtest's test (debian/tests) passes on it;
- it removes cleanly.

The install steps change the system, so they run only as root (as in CI) or
with password-less sudo, and never where a tesvilo package is installed
already.  Usage: package_check.py BUILD_DIR AGAIN_DIR ARM64_DIR (with
DISPLAY set)."""

import configparser
import glob
import hashlib
import os
import re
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
    "/usr/share/doc/tesvilo/changelog.Debian.gz",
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


def built(build, pattern):
    """The one file of the build folder that matches `pattern`."""
    found = glob.glob(os.path.join(build, pattern))
    assert len(found) == 1, f"expected one {pattern} in {build}, found {found}"
    return os.path.abspath(found[0])


# what one build gives, and the second must give byte for byte
PRODUCTS = ("tesvilo_*.dsc", "tesvilo_*.orig.tar.xz", "tesvilo_*.debian.tar.xz",
            "tesvilo_*_amd64.deb", "tesvilo-dbgsym_*_amd64.deb")


def lintian_clean(paths):
    # all at once: lintian checks the -dbgsym package's documentation link
    # to tesvilo's folder only where it sees both
    got = subprocess.run(["lintian", "--pedantic", "--display-info", *paths], capture_output=True,
                         text=True)
    print(got.stdout, end="", flush=True)
    assert got.returncode == 0, f"lintian failed: {got.stderr}"
    # errors and warnings, and info and pedantic tags too, are put right or
    # overridden, each with a reason
    tags = [line for line in got.stdout.splitlines() if line.startswith(("E:", "W:", "I:", "P:"))]
    assert not tags, f"lintian: {tags}"


def hardened(tree):
    got = subprocess.run(["hardening-check", os.path.join(tree, "usr/bin/tesvilo")],
                         capture_output=True, text=True)
    print(got.stdout, end="", flush=True)
    lines = [line.strip().split(": ", 1) for line in got.stdout.splitlines()[1:] if ": " in line]
    assert len(lines) >= 7, f"hardening-check said: {got.stdout}"
    for name, verdict in lines:
        expected = NOT_YES.get(name)
        assert verdict.startswith("yes") or verdict == expected, f"{name}: {verdict}"


def built_for_arm64(arm64):
    """The arm64 package's program is an AArch64 one with the protections
    Debian's flags give (hardening-check's verdicts as on amd64), and every
    source file of it was compiled with the flags of the package's build for
    arm64: -mbranch-protection=standard where amd64 has -fcf-protection.
    (Debian 12's arm64 start files carry no BTI mark either, so the linked
    program shows none.)"""
    deb = built(arm64, "tesvilo_*_arm64.deb")
    architecture = subprocess.run(["dpkg-deb", "-f", deb, "Architecture"], check=True,
                                  capture_output=True, text=True).stdout.strip()
    assert architecture == "arm64", f"{deb} is for {architecture}"
    with tempfile.TemporaryDirectory() as tree:
        run("dpkg-deb", "-x", deb, tree)
        header = subprocess.run(["readelf", "--file-header", os.path.join(tree, "usr/bin/tesvilo")],
                                check=True, capture_output=True, text=True).stdout
        assert re.search(r"Machine:\s+AArch64", header), header
        hardened(tree)
    flags = subprocess.run(["dpkg-architecture", "-aarm64", "-c", "dpkg-buildflags", "--get",
                            "CXXFLAGS"], env=dict(os.environ, DEB_BUILD_MAINT_OPTIONS="hardening=+all"),
                           check=True, capture_output=True, text=True).stdout.split()
    flags = [f for f in flags if not f.startswith("-ffile-prefix-map=")]
    flags += ["-D_FORTIFY_SOURCE=2", "-fstack-clash-protection", "-mbranch-protection=standard"]
    sources = sorted(glob.glob(os.path.join(arm64, "tesvilo-*/src/*.cpp")))
    with open(os.path.join(arm64, "build.log"), encoding="utf-8") as f:
        compiles = [line.split() for line in f if line.startswith("/usr/bin/aarch64-linux-gnu-g++")]
    for source in sources:
        words = next((w for w in compiles if os.path.abspath(source) in w), None)
        assert words, f"{source} was not compiled for arm64"
        missing = [flag for flag in flags if flag not in words]
        assert not missing, f"{source} was compiled for arm64 without {missing}"
    print(f"package check: the arm64 package's {len(sources)} source files compiled with "
          f"{' '.join(flags)}")


def build_id(program):
    got = subprocess.run(["readelf", "--notes", program], check=True, capture_output=True,
                         text=True).stdout
    return re.search(r"Build ID: ([0-9a-f]+)", got)[1]


def debug_data_matches(tree, dbgsym):
    """The -dbgsym package holds the debug data of the very program shipped."""
    ident = build_id(os.path.join(tree, "usr/bin/tesvilo"))
    listed = subprocess.run(["dpkg-deb", "--fsys-tarfile", dbgsym], check=True,
                            capture_output=True).stdout
    name = f"./usr/lib/debug/.build-id/{ident[:2]}/{ident[2:]}.debug"
    files = subprocess.run(["tar", "-t"], input=listed, check=True, capture_output=True).stdout
    assert name.encode() in files.split(b"\n"), f"{dbgsym} lacks {name}"


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def autopkgtest(sudo, dsc, env):
    """debian/tests on the package installed from the build, with the null
    virtualisation server (this machine as it is). autopkgtest installs its
    test's Depends with apt-get, which waits for another's lock as ours do."""
    with tempfile.TemporaryDirectory() as scratch:
        config = os.path.join(scratch, "apt.conf")
        with open(config, "w") as f:
            f.write('DPkg::Lock::Timeout "300";\n')
        os.chmod(scratch, 0o755)
        # --no-built-binaries: the tests run on the tesvilo installed, which
        # is the build's, and autopkgtest sets up no package source of its own
        run(*sudo, "env", f"APT_CONFIG={config}", "autopkgtest", "--no-built-binaries", dsc,
            "--", "null", env=env)


def main(build, again, arm64):
    lintian_clean([built(build, "tesvilo_*_amd64.changes"), built(arm64, "tesvilo_*_arm64.deb")])
    deb, dbgsym = built(build, PRODUCTS[3]), built(build, PRODUCTS[4])
    with tempfile.TemporaryDirectory() as tree:
        run("dpkg-deb", "-x", deb, tree)
        hardened(tree)
        debug_data_matches(tree, dbgsym)
        run("desktop-file-validate", os.path.join(tree, f"usr/share/applications/{APP_ID}.desktop"))
        metainfo = os.path.join(tree, f"usr/share/metainfo/{APP_ID}.metainfo.xml")
        run("appstreamcli", "validate", "--pedantic", "--no-net", metainfo)
        run("appstream-util", "validate-relax", "--nonet", metainfo)
        manual = os.path.join(tree, "usr/share/man/man1/tesvilo.1.gz")
        run("mandoc", "-T", "lint", manual)
    built_for_arm64(arm64)
    for pattern in PRODUCTS:
        first, second = built(build, pattern), built(again, pattern)
        assert digest(first) == digest(second), \
            f"{first} and {second} differ: the build is not reproducible"
        print(f"package check: two builds give the same {os.path.basename(first)}, "
              f"{digest(first)}")

    if os.geteuid() == 0:
        sudo = []
    elif subprocess.run(["sudo", "-n", "true"], capture_output=True).returncode == 0:
        sudo = ["sudo", "-n"]
    else:
        print("package check: install steps and autopkgtest skipped "
              "(they need root or password-less sudo)")
        return 0
    if installed("tesvilo"):
        print("package check: install steps and autopkgtest skipped "
              "(a tesvilo package is installed already)")
        return 0

    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    apt = ["apt-get", "-o", "DPkg::Lock::Timeout=300"]
    run(*sudo, *apt, "install", "-y", "-qq", "--no-install-recommends", deb, env=env)
    try:
        listed = subprocess.run(["dpkg", "-L", "tesvilo"], check=True, capture_output=True,
                                text=True).stdout.split("\n")
        files = {p for p in listed if p and os.path.isfile(p)}
        assert files == EXPECTED, (f"missing {sorted(EXPECTED - files)}, "
                                   f"unexpected {sorted(files - EXPECTED)}")
        start_from_menu_entry()
        autopkgtest(sudo, built(build, PRODUCTS[0]), env)
    finally:
        run(*sudo, *apt, "purge", "-y", "-qq", "tesvilo", env=env)
    assert not installed("tesvilo"), "the package is still installed"
    left = sorted(p for p in EXPECTED if os.path.exists(p))
    assert not left, f"left behind: {left}"
    assert not os.path.exists("/usr/share/tesvilo"), "left behind: /usr/share/tesvilo"
    print("package check: installed, listed, started from its menu entry, passed autopkgtest "
          "and removed")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 4 or not os.environ.get("DISPLAY"):
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
