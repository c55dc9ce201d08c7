#!/usr/bin/env python3
"""Kills the playing bot with SIGKILL at random moments and checks the store after every kill.

Usage: tools/reliability/kill_loop.py BLOCKBOW [--kills 200] [--levels 1-5] [--seed 7]

Every run plays the same levels with the same seed on one data folder, so each level pays the
same coins every time it is won (measured first, in a run that is not killed). After each kill
the game is started once on the store (it must open it without an error line), then the store
is read: its level index says how many wins were saved, and its coins must be exactly what those
wins pay, no more and no less. Exit 1 on the first store where they disagree.
"""
import argparse
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

LEVEL_LINE = re.compile(r"^level (\d+): won, .*coins (\d+), ")
TUTORIAL_BONUS = 420  # the first win of level 1, the tutorial level


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def stored(data_dir):
    """(LevelIndex, GlobalMoney, TutorProgress) as the store holds them, absent ones as None."""
    db = sqlite3.connect(f"file:{os.path.join(data_dir, 'prefs.sqlite3')}?mode=ro", uri=True)
    try:
        check = db.execute("PRAGMA integrity_check").fetchone()[0]
        if check != "ok":
            raise RuntimeError(f"integrity check: {check}")
        values = dict(db.execute("SELECT key, value FROM prefs WHERE key IN "
                                 "('LevelIndex', 'GlobalMoney', 'TutorProgress')").fetchall())
    finally:
        db.close()
    return values.get("LevelIndex"), values.get("GlobalMoney"), values.get("TutorProgress")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("blockbow")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--levels", default="1-5")
    parser.add_argument("--seed", default="7")
    parser.add_argument("--random-seed", type=int, default=20261225)
    args = parser.parse_args()
    chance = random.Random(args.random_seed)

    with tempfile.TemporaryDirectory(prefix="blockbow-kills-") as scratch:
        config = os.path.join(scratch, "config")
        bot = [args.blockbow, "--headless", "--autoplay", "--levels", args.levels,
               "--seed", args.seed, "--config-dir", config]

        # What each level pays, from one whole run on a store of its own.
        started = time.monotonic()
        whole = run(bot + ["--data-dir", os.path.join(scratch, "measure")])
        full_run = time.monotonic() - started
        order = [int(m.group(1)) for m in map(LEVEL_LINE.match, whole.stdout.splitlines()) if m]
        pays = {int(m.group(1)): int(m.group(2))
                for m in map(LEVEL_LINE.match, whole.stdout.splitlines()) if m}
        if whole.returncode != 0 or not order:
            print("the measuring run did not win its levels:\n" + whole.stdout + whole.stderr)
            return 1
        print(f"measured: levels {order} pay {[pays[n] for n in order]} coins; "
              f"a whole run takes {full_run:.1f} s")

        data = os.path.join(scratch, "data")
        won = []  # every level the store has counted as won, in order
        ended_first = 0  # runs that had finished before their kill came
        for kill in range(1, args.kills + 1):
            game = subprocess.Popen(bot + ["--data-dir", data], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            time.sleep(chance.uniform(0, full_run * 1.1))
            game.send_signal(signal.SIGKILL)
            code = game.wait()
            ended_first += code != -signal.SIGKILL

            # The game must reopen the store as it was left, without a word of complaint.
            reopen = run([args.blockbow, "--headless", "--scene", "Menu", "--frames", "2",
                          "--data-dir", data, "--config-dir", config])
            complaints = [line for line in reopen.stderr.splitlines()
                          if line.startswith(("error:", "warning:"))]
            if reopen.returncode != 0 or complaints:
                print(f"kill {kill}: reopening failed (exit {reopen.returncode}):\n"
                      + "\n".join(complaints or reopen.stderr.splitlines()))
                return 1
            level_index, coins, _ = stored(data)
            wins = 0 if level_index is None else level_index - 1
            new = wins - len(won)
            if new < 0 or new > len(order):
                print(f"kill {kill}: the level index went from {len(won) + 1} to {level_index}")
                return 1
            won += order[:new]
            expected = sum(pays[n] for n in won) + (TUTORIAL_BONUS if 1 in won else 0)
            if (coins or 0) != expected:
                print(f"kill {kill}: level index {level_index} ({len(won)} wins: {won}) should "
                      f"come with {expected} coins, the store has {coins}")
                return 1
            if kill % 20 == 0:
                print(f"kill {kill}: {len(won)} wins saved, {coins} coins, all agree", flush=True)
        print(f"{args.kills} kills ({args.kills - ended_first} during play): every reopened "
              f"store agreed ({len(won)} wins, {expected} coins)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
