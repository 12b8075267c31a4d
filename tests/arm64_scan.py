#!/usr/bin/env python3
"""Runs the scan's replay built for arm64 (make arm64-scan) under QEMU on
processors of each kind that Highway tells apart there: NEON alone, SVE
without SVE2, and SVE2, with vectors of 128, 256, 512 and 2048 bits. Each
must run the targets expected of it, and each target must read the fuzzer's
corpus and the shipped record file, for a few keys, as the line-by-line
reading does. Usage: arm64_scan.py REPLAY CORPUS_DIR RECORD_FILE"""

import os
import subprocess
import sys
import tempfile

# (QEMU's processor, its SVE vector length in bytes or None, the targets
# Highway must run on it, best first)
PROCESSORS = [
    ("cortex-a53", None, ["NEON", "SCALAR"]),
    ("a64fx", 16, ["SVE", "NEON", "SCALAR"]),
    ("a64fx", 32, ["SVE_256", "SVE", "NEON", "SCALAR"]),
    ("a64fx", 64, ["SVE", "NEON", "SCALAR"]),
    ("max", 16, ["SVE2_128", "SVE2", "SVE", "NEON", "SCALAR"]),
    ("max", 32, ["SVE_256", "SVE2", "SVE", "NEON", "SCALAR"]),
    ("max", 64, ["SVE2", "SVE", "NEON", "SCALAR"]),
    ("max", 256, ["SVE2", "SVE", "NEON", "SCALAR"]),
]
# a common key, a rare one, one whose middle byte differs from a town's, and
# the empty key, which finds every record
KEYS = [b"MADRID", b"SAN", b"PAXLA", b""]


def main():
    replay, corpus, records = sys.argv[1:4]
    with open(records, "rb") as f:
        shipped = f.read()
    with tempfile.TemporaryDirectory(prefix="tesvilo-arm64-") as inputs:
        for n, key in enumerate(KEYS):
            with open(os.path.join(inputs, f"shipped-{n}"), "wb") as f:
                f.write(key + b"\n" + shipped)
        failed = False
        for cpu, length, expected in PROCESSORS:
            options = cpu + (f",sve-default-vector-length={length}" if length else "")
            done = subprocess.run(["qemu-aarch64", "-cpu", options, "-L", "/usr/aarch64-linux-gnu",
                                   replay, corpus, inputs], capture_output=True, text=True,
                                  timeout=600)
            told = [line.split()[1:] for line in done.stdout.splitlines()
                    if line.startswith("targets:")]
            where = f"{options}: "
            if done.returncode != 0:
                print(where + done.stderr.strip(), file=sys.stderr)
                failed = True
            elif told != [expected]:
                print(f"{where}ran the targets {told}, not {expected}", file=sys.stderr)
                failed = True
            else:
                print(where + " ".join(expected) + ": as the line-by-line reading")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
