#!/usr/bin/env python3
"""Kills the playing bot with SIGKILL at random moments and checks the store after every kill.

Usage: tools/reliability/kill_loop.py BLOCKBOW [--kills 200] [--levels 1-5] [--seed 7]

Each run plays on from the store's next level to the last of --levels and is killed at a random
moment before it would end; once the store has won them all, a fresh data folder starts over. A
level's pay depends only on the creatures it holds, so whole runs (not killed) first measure what
each level pays and how long a run from each level takes. After each kill the store file is
checked as the kill left it (SQLite's integrity check), the game is started once on it (it must
open it with nothing to say beyond what a clean start says), then it is read: its level index
says which levels were won, and its coins must be exactly what those wins pay. A level the
killed run reported as won must be in the store. Goes on until --kills kills have come during
play, prints the counts and exits 1 if any check failed.
"""
import argparse
import glob
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

LEVEL_LINE = re.compile(r"^(?:seed \d+, )?level (\d+): won, .*coins (\d+), ")
TUTORIAL_BONUS = 420  # the first win of level 1, the tutorial level


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def wins_in(text):
    return [(int(m.group(1)), int(m.group(2))) for m in map(LEVEL_LINE.match, text.splitlines())
            if m]


def integrity(data_dir):
    """SQLite's verdict on the store file as it is, without opening it for writing."""
    path = os.path.join(data_dir, "prefs.sqlite3")
    if not os.path.exists(path):
        return "ok"
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        return db.execute("PRAGMA integrity_check").fetchone()[0]
    except sqlite3.DatabaseError as error:
        return str(error)
    finally:
        db.close()


def stored(data_dir):
    """(LevelIndex, GlobalMoney) as the store holds them, absent ones as None."""
    db = sqlite3.connect(f"file:{os.path.join(data_dir, 'prefs.sqlite3')}?mode=ro", uri=True)
    try:
        values = dict(db.execute("SELECT key, value FROM prefs WHERE key IN "
                                 "('LevelIndex', 'GlobalMoney')").fetchall())
    finally:
        db.close()
    return values.get("LevelIndex"), values.get("GlobalMoney")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("blockbow")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--levels", default="1-5", help="a range FIRST-LAST starting at 1")
    parser.add_argument("--seed", default="7")
    parser.add_argument("--random-seed", type=int, default=20261225)
    args = parser.parse_args()
    chance = random.Random(args.random_seed)
    first, last = (int(n) for n in args.levels.split("-"))
    if first != 1 or last < first:
        parser.error("--levels must be a range from 1, such as 1-5")

    with tempfile.TemporaryDirectory(prefix="blockbow-kills-") as scratch:
        config = os.path.join(scratch, "config")

        def bot(start, data):
            return [args.blockbow, "--headless", "--autoplay", "--levels", f"{start}-{last}",
                    "--seed", args.seed, "--data-dir", data, "--config-dir", config]

        def reopen(data):
            return run([args.blockbow, "--headless", "--scene", "Menu", "--frames", "2",
                        "--data-dir", data, "--config-dir", config])

        def said(result):
            return [line for line in result.stderr.splitlines()
                    if line.startswith(("error:", "warning:"))]

        def owed(level_index):
            wins = range(1, (level_index or 1))
            return sum(pays[n] for n in wins) + (TUTORIAL_BONUS if 1 in wins else 0)

        # What each level pays, from one whole run on a store of its own.
        measure = os.path.join(scratch, "measure")
        started = time.monotonic()
        whole = run(bot(1, measure))
        full_run = time.monotonic() - started
        pays = dict(wins_in(whole.stdout))
        if whole.returncode != 0 or sorted(pays) != list(range(1, last + 1)):
            print("the measuring run did not win its levels:\n" + whole.stdout + whole.stderr)
            return 1
        if stored(measure) != (last + 1, owed(last + 1)):
            print(f"the measuring run's store holds {stored(measure)}, its lines say "
                  f"{(last + 1, owed(last + 1))}")
            return 1
        # Starting the game takes a good part of a short run, so each start level is timed.
        run_time = {1: full_run}
        for start in range(2, last + 1):
            started = time.monotonic()
            run(bot(start, os.path.join(scratch, f"measure-{start}")))
            run_time[start] = time.monotonic() - started
        print(f"measured: levels 1-{last} pay {[pays[n] for n in sorted(pays)]} coins; "
              f"a run from each takes {', '.join(f'{run_time[n]:.2f}' for n in sorted(run_time))} s",
              flush=True)

        # What a clean start says on a store of its own (a missing ad key, say) is no complaint.
        usual = set(said(reopen(os.path.join(scratch, "clean"))))

        count = dict(runs=0, during_play=0, reopens=0, complaints=0, damaged=0, set_aside=0,
                     lost_wins=0, mismatches=0, stores=1, wins_saved=0)
        failures = []
        store = 1
        data = os.path.join(scratch, f"data-{store}")
        def stored_index(data):
            if not os.path.exists(os.path.join(data, "prefs.sqlite3")):
                return 1
            try:
                return stored(data)[0] or 1
            except sqlite3.DatabaseError:
                return 1  # a damaged file is the checks' business, below

        # Runs that end before their kill came do not count: the loop goes on to --kills kills
        # during play.
        kill = 0
        while count["during_play"] < args.kills:
            kill += 1
            before = stored_index(data)
            if before > last:  # every level won: a new player starts
                store += 1
                count["stores"] += 1
                data = os.path.join(scratch, f"data-{store}")
                before = 1
            log = os.path.join(scratch, "run.out")
            with open(log, "w") as out:
                game = subprocess.Popen(bot(before, data), stdout=out, stderr=subprocess.DEVNULL)
                time.sleep(chance.uniform(0, run_time[before]))
                game.send_signal(signal.SIGKILL)
                code = game.wait()
            count["runs"] += 1
            count["during_play"] += code == -signal.SIGKILL
            # The machine's load changes how long a run takes: a run that ended first was given
            # too long, one that saved nothing perhaps too short (or the store would never get
            # past the last level's win).
            saved_nothing = code == -signal.SIGKILL and stored_index(data) == before
            run_time[before] *= 0.9 if code != -signal.SIGKILL else 1.05 if saved_nothing else 1
            with open(log) as out:
                reported = [level for level, _ in wins_in(out.read())]

            verdict = integrity(data)
            if verdict != "ok":
                count["damaged"] += 1
                failures.append(f"kill {kill}: the store is damaged: {verdict}")
            aside = len(glob.glob(os.path.join(data, "*.damaged-*")))

            # The game must reopen the store as it was left, without a word of complaint.
            result = reopen(data)
            count["reopens"] += 1
            complaints = [line for line in said(result) if line not in usual]
            if result.returncode != 0 or complaints:
                count["complaints"] += 1
                failures.append(f"kill {kill}: reopening said (exit {result.returncode}): "
                                + "; ".join(complaints or result.stderr.splitlines()))
            if len(glob.glob(os.path.join(data, "*.damaged-*"))) > aside:
                count["set_aside"] += 1
                failures.append(f"kill {kill}: the reopened store was set aside")

            level_index, coins = stored(data)
            after = level_index or 1
            if after < before or after > last + 1:
                count["mismatches"] += 1
                failures.append(f"kill {kill}: the level index went from {before} to {after}")
            elif (coins or 0) != owed(after):
                count["mismatches"] += 1
                failures.append(f"kill {kill}: level index {after} should come with "
                                f"{owed(after)} coins, the store has {coins}")
            saved = list(range(before, after))
            count["wins_saved"] += len(saved)
            lost = [level for level in reported if level not in saved]
            if lost:
                count["lost_wins"] += len(lost)
                failures.append(f"kill {kill}: levels {lost} were reported won but not saved")
            if kill % 50 == 0:
                print(f"kill {kill}: store {store} at level {after} with {coins} coins; "
                      f"{len(failures)} failures so far", flush=True)

        print(", ".join(f"{key.replace('_', ' ')} {value}" for key, value in count.items()))
        for line in failures[:20]:
            print("  " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
