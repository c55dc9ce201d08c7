#!/usr/bin/env python3
"""Soak: the playing bot plays the shipped levels in a loop in one process, and this watches it.

Usage: tools/reliability/soak.py BLOCKBOW [--rounds 200] [--levels 1-5] [--every 100] [--offscreen]

Prints the resident memory of the game at the start, after every 100 levels and at the end,
the mean frame time over each 100 levels (wall time over game frames, and the game's CPU time
over them), and fails (exit 1) on an error line, a lost level, memory that keeps growing or CPU
time per frame that keeps growing.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

LEVEL_LINE = re.compile(r"^level (\d+): (won|lost).*?([0-9.]+) s$")


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    """User and system time the game has used; unlike wall time, other programs barely move it."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("blockbow")
    parser.add_argument("--rounds", type=int, default=200)
    parser.add_argument("--levels", default="1-5")
    parser.add_argument("--every", type=int, default=100)
    parser.add_argument("--offscreen", action="store_true",
                        help="render every frame (without a display) instead of --headless")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="blockbow-soak-") as scratch:
        # The bot plays its list in order, repeats and all: the levels over and over.
        command = [args.blockbow, "--offscreen" if args.offscreen else "--headless", "--autoplay",
                   "--levels", ",".join([args.levels] * args.rounds),
                   "--data-dir", os.path.join(scratch, "data"),
                   "--config-dir", os.path.join(scratch, "config")]
        game = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        errors = []

        def read_stderr():
            for line in game.stderr:
                if line.startswith("error:"):
                    errors.append(line.rstrip())

        reader = threading.Thread(target=read_stderr, daemon=True)
        reader.start()
        time.sleep(0.5)
        samples = [(0, rss_kib(game.pid))]
        frame_ms = []  # per 100 levels
        cpu_ms = []
        window_cpu = cpu_seconds(game.pid)
        lost = []
        window_wall = 0.0
        window_frames = 0.0
        levels = 0
        last = time.monotonic()
        for line in game.stdout:
            match = LEVEL_LINE.match(line.strip())
            if not match:
                continue
            now = time.monotonic()
            levels += 1
            if match.group(2) != "won":
                lost.append(line.strip())
            window_wall += now - last
            window_frames += float(match.group(3)) * 60
            last = now
            if levels % args.every == 0:
                samples.append((levels, rss_kib(game.pid)))
                frame_ms.append(1000 * window_wall / max(window_frames, 1))
                cpu = cpu_seconds(game.pid)
                cpu_ms.append(1000 * (cpu - window_cpu) / max(window_frames, 1))
                window_cpu = cpu
                window_wall = window_frames = 0.0
                print(f"after {levels} levels: resident {samples[-1][1] / 1024:.1f} MiB, "
                      f"frame {frame_ms[-1]:.3f} ms ({cpu_ms[-1]:.3f} ms of CPU)", flush=True)
        code = game.wait()
        reader.join(timeout=5)

    print(f"start: resident {samples[0][1] / 1024:.1f} MiB; levels played {levels}; "
          f"lost {len(lost)}; error lines {len(errors)}; exit {code}")
    failed = code != 0 or errors or lost or levels == 0
    for line in errors[:10]:
        print("  " + line)
    for line in lost[:10]:
        print("  " + line)
    # Flat: after the first hundred levels (caches warm) memory may not climb by more than 10%.
    if len(samples) >= 3:
        settled = samples[1][1]
        peak = max(kib for _, kib in samples[1:])
        growth = (peak - settled) / settled
        print(f"memory after the first {args.every} levels: {settled / 1024:.1f} MiB, "
              f"peak later {peak / 1024:.1f} MiB ({100 * growth:+.1f}%)")
        failed = failed or growth > 0.10
    if len(frame_ms) >= 2:
        first, worst = frame_ms[0], max(frame_ms[1:])
        print(f"frame time: first {args.every} levels {first:.3f} ms, slowest later window "
              f"{worst:.3f} ms, last {frame_ms[-1]:.3f} ms; CPU per frame first "
              f"{cpu_ms[0]:.3f} ms, slowest later {max(cpu_ms[1:]):.3f} ms, "
              f"last {cpu_ms[-1]:.3f} ms")
        # Wall time moves with the machine's load; CPU time is the fairer measure of growth.
        failed = failed or max(cpu_ms[1:]) > 1.5 * cpu_ms[0]
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
