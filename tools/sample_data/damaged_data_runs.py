#!/usr/bin/env python3
"""Runs the player on the sample game with one of its serialized files damaged at a time.

Each run flips one random byte of one file, or cuts the file short at a random length, and
plays a fixed number of frames headless. A run passes when it ends (or is still running when
its time is up, and is then stopped) without a crash or a sanitizer report, prints at most a
bounded number of reports, and reports no level load as done that read nothing: a level
that does not come in must be named in an error. The kept damages below, ones that once
went wrong, are run each time as well.

Usage: damaged_data_runs.py --player OrvexPlayer --game-dir <folder with Data/ and blank.png>
       [--flips 200] [--truncations 50] [--seed 1] [--frames 90] [--timeout 30]
       [--max-reports 40] [--work-dir DIR]
Prints one line per failing run and a closing "N passed, N failed" line; exits 1 on any failure.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

SANITIZER_MARKS = ("AddressSanitizer", "LeakSanitizer", "ThreadSanitizer", "runtime error:", "SUMMARY: ")
# The files the game reads through the serialized-file reader.
SERIALIZED_PREFIXES = ("mainData", "level", "sharedassets", "orvex default resources")
# What the log shows once a level of the sample game is in: its script's lines. The room's
# "Next level" button is pressed early, so every run loads the valley.
LEVEL_MARKERS = {"level0": "SampleGameValley"}
LEFT_THE_ROOM = "SampleGameRoom leaving"
# Damage that once went wrong, run on every call beside the drawn runs. Each is named by what
# it changes, not by a position, so that it stays the same damage when the files change:
# (file, bytes to find, what they become at their first place).
KEPT_DAMAGES = (
    # The game object's tag field renamed in the level's type tree: every object of the level
    # comes in untagged, the valley without its main camera.
    ("level0", b"\x00m_Tag\x00", b"\x00M_Tag\x00"),
)


def serialized_files(data_dir):
    return sorted(name for name in os.listdir(data_dir)
                  if os.path.isfile(os.path.join(data_dir, name)) and name.startswith(SERIALIZED_PREFIXES))


def damages(files, data_dir, flips, truncations, rng):
    """(file, kind, position) for every run, drawn up front so that a seed names the set."""
    runs = []
    for name in files:
        size = os.path.getsize(os.path.join(data_dir, name))
        if size == 0:
            continue
        runs += [(name, "flip", rng.randrange(size)) for _ in range(flips)]
        runs += [(name, "cut", rng.randrange(size)) for _ in range(truncations)]
    return runs


def damage(path, kind, position):
    if kind == "kept":
        _, found, replaced = KEPT_DAMAGES[position]
        with open(path, "rb") as stream:
            content = stream.read()
        at = content.find(found)
        if at < 0:
            raise SystemExit("kept damage %d: %r is not in %s" % (position, found, path))
        with open(path, "wb") as stream:
            stream.write(content[:at] + replaced + content[at + len(found):])
        return
    with open(path, "r+b") as stream:
        if kind == "cut":
            stream.truncate(position)
            return
        stream.seek(position)
        byte = stream.read(1)[0]
        stream.seek(position)
        stream.write(bytes([byte ^ (1 << (position % 8))]))


def reports(log):
    """The lines the player reported: each report is followed by its "(Filename: ...)" line."""
    lines = log.splitlines()
    return [lines[i - 2] if i >= 2 and not lines[i - 1].strip() else lines[i - 1]
            for i, line in enumerate(lines) if line.startswith("(Filename:") and i >= 1]


def run_once(args, run_dir, frames):
    with open(os.path.join(run_dir, "events.txt"), "w") as events:
        # The pointer goes to the room's "Next level" button and the enter key presses it.
        events.write("10 pointer 1160 45 0 6\n20 key 28 0\n24 key 28 1\n%d system 3\n" % frames)
    environment = dict(os.environ)
    environment.pop("DISPLAY", None)
    environment.update({"KORA_FRAME_RATE": "0", "KORA_INPUT": "events.txt", "KORA_SAVE_DIRECTORY": "save",
                        "ASAN_OPTIONS": environment.get("ASAN_OPTIONS", "") + ":detect_stack_use_after_return=0"})
    with open(os.path.join(run_dir, "console.txt"), "w") as console:
        process = subprocess.Popen(["./OrvexPlayer", "-nolog"], cwd=run_dir, env=environment,
                                   stdout=console, stderr=subprocess.STDOUT)
        try:
            status = process.wait(timeout=args.timeout)
        except subprocess.TimeoutExpired:
            # Still running when its time is up: it ran on, which is allowed.
            process.kill()
            process.wait()
            status = None
    with open(os.path.join(run_dir, "console.txt"), errors="replace") as console:
        return status, console.read()


def judge(name, status, log, max_reports):
    if status is not None and status < 0:
        return "killed by signal %d" % -status
    for mark in SANITIZER_MARKS:
        if mark in log:
            return "sanitizer report (%s)" % mark
    reported = reports(log)
    if len(reported) > max_reports:
        return "%d reports (at most %d)" % (len(reported), max_reports)
    # A level that did not come in is a failed load, reported: a load that went on as if it had
    # worked would show neither the level's script nor an error after the room was left. A
    # level whose objects came in with damage (a script reference lost, say) reports that.
    marker = LEVEL_MARKERS.get(name)
    if marker and LEFT_THE_ROOM in log and marker not in log:
        after = reports(log[log.index(LEFT_THE_ROOM):])
        if not after:
            return "the level did not load and nothing was reported"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--player", required=True)
    parser.add_argument("--game-dir", required=True)
    parser.add_argument("--flips", type=int, default=200)
    parser.add_argument("--truncations", type=int, default=50)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--frames", type=int, default=90)
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--max-reports", type=int, default=40)
    parser.add_argument("--work-dir", default=None)
    args = parser.parse_args()

    data_dir = os.path.join(args.game_dir, "Data")
    files = serialized_files(data_dir)
    if not files:
        print("no serialized files in %s" % data_dir)
        return 1
    runs = damages(files, data_dir, args.flips, args.truncations, random.Random(args.seed))
    runs += [(name, "kept", index) for index, (name, _, _) in enumerate(KEPT_DAMAGES) if name in files]
    work = args.work_dir or tempfile.mkdtemp(prefix="damaged-data-")
    passed = failed = 0
    for index, (name, kind, position) in enumerate(runs):
        run_dir = os.path.join(work, "run")
        shutil.rmtree(run_dir, ignore_errors=True)
        shutil.copytree(args.game_dir, run_dir)
        shutil.copy(args.player, os.path.join(run_dir, "OrvexPlayer"))
        damage(os.path.join(run_dir, "Data", name), kind, position)
        status, log = run_once(args, run_dir, args.frames)
        verdict = judge(name, status, log, args.max_reports)
        if verdict is None:
            passed += 1
            continue
        failed += 1
        # The console and the damaged file tell the story; the program and the rest of the
        # folder are the same for every run.
        kept = os.path.join(work, "failed-%d" % index)
        shutil.rmtree(kept, ignore_errors=True)
        os.makedirs(kept)
        shutil.copy(os.path.join(run_dir, "console.txt"), kept)
        shutil.copy(os.path.join(run_dir, "Data", name), kept)
        print("run %d: %s of %s at %d: %s (kept in %s)" % (index, kind, name, position, verdict, kept))
    if args.work_dir is None:
        shutil.rmtree(os.path.join(work, "run"), ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
