#!/usr/bin/env python3
"""Runs the player on the sample game with one of its serialized files damaged at a time.

Each run flips one random byte of one file, or cuts the file short at a random length, and
plays a fixed number of frames headless. A run passes when it ends by itself within its
time (a run still going then is a hang, and fails) without a crash or a sanitizer report,
prints at most a bounded number of reports, and the level the damaged file holds either came
in or was named: a report names the damaged file (or the object read from it). The built-in
resources are judged by the pixels of the room's text drawn in their font, against captures of
the undamaged room and of the room without its text. The kept damages below, ones that once
went wrong, are run each time as well.

With --bundle-dir (the player's sample data folder, whose level fetches its bundles) the
stored bundle, a container with an empty file in its middle, is damaged the same way and
fetched twice through the download cache: downloaded and cached, then loaded again from the
cache. Each of the two runs passes as above when the bundle's cube was drawn with its material
(judged by its pixels against captures of the undamaged bundle and of the level without
bundles) or the bundle was named.

Usage: damaged_data_runs.py --player OrvexPlayer --game-dir <folder with Data/ and blank.png>
       [--bundle-dir <folder with Data/Bundles/>] [--flips 200] [--truncations 50] [--seed 1]
       [--frames 90] [--timeout 120] [--max-reports 40] [--work-dir DIR] [--no-kept] [--bundle-only]
       [--jobs 1]
Prints one line per failing run and closing lines with the runs, passes and what was named;
exits 1 on any failure.
"""

import argparse
import concurrent.futures
import functools
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SANITIZER_MARKS = ("AddressSanitizer", "LeakSanitizer", "ThreadSanitizer", "runtime error:", "SUMMARY: ")
# The files the game reads through the serialized-file reader.
SERIALIZED_PREFIXES = ("mainData", "level", "sharedassets", "orvex default resources")
# What the log shows once the damaged file's own content is in: a level's script's first
# line, read from the level's file. The room's "Next level" button is pressed early, so every
# run loads the valley. The room is in mainData, the valley in level0. A file not listed here
# is judged by the room.
ROOM_IN = "SampleGameRoom started"
LEFT_THE_ROOM = "SampleGameRoom leaving"
VALLEY_IN = "SampleGameValley started"
LEVEL_OF_FILE = {"mainData": (ROOM_IN, None), "level0": (VALLEY_IN, LEFT_THE_ROOM)}
# The built-in resources are judged by what they draw: the room's text, in their skin's font,
# at a frame before the button is pressed, against a frame of the room without its text and
# one of the undamaged room. A line logged before anything is drawn would pass a font whose
# texture came in empty.
BUILTIN_FILE = "orvex default resources"
TEXT_FRAME = 15
# The room's "Hits" label, in the capture's pixels (left, top, right, bottom).
TEXT_AREA = (20, 20, 320, 60)
# The sample data's stored bundle, a container of the bundle's file, an empty file and the
# file of its material and shader. It is judged by its cube, drawn with that material (its
# colour) and shader, in the left half of the last frame, against the frame without bundles
# and the frame of the undamaged bundle; the other bundle's cube stands in the right half.
BUNDLE_FILE = "RawCube.orvex3d"
BUNDLE_NAME = "RawCube"
CUBE_AREA = (280, 180, 440, 300)
# A shader whose stored text does not parse is reported with its file and drawn in the
# default shader's colour: then the cube must stand there in that colour.
SHADER_DRAWN_AS_FALLBACK = "drawn with the default shader"
FALLBACK_COLOUR = (255, 0, 255)
# Two pixels differ when a channel differs by more than this.
PIXEL_TOLERANCE = 48
# Of the pixels where the feature draws in the undamaged frame, this share must be as there,
# and at most this share of them may differ from the frame without it elsewhere in its area.
DRAWN_SHARE = 0.75
STRAY_SHARE = 0.25
# Damage that once went wrong, run on every call beside the drawn runs. Each is named by what
# it changes, not by a position, so that it stays the same damage when the files change:
# (file, bytes to find, what they become at their first place).
KEPT_DAMAGES = (
    # The game object's tag field renamed in the level's type tree: every object of the level
    # comes in untagged, the valley without its main camera.
    ("level0", b"\x00m_Tag\x00", b"\x00M_Tag\x00"),
)
# Table entries damaged, run with a room that stays 300 frames: (file, class id and name of
# the entry whose type id is changed to one without a stored tree, None for the first of the
# class, the report that must come once). A shader is asked for again at every draw of a
# material that uses it. The built-in Diffuse shader is read lazily, at the first draw of the
# room's material that uses it, and looked up by its file's id at every draw after; the
# scene's sky shader is read with the rest of the scene, whose ids last only while it loads.
KEPT_TABLE_DAMAGES = (
    ("orvex default resources", 48, "Normal-Diffuse", "has no stored type tree and can not be read"),
    ("mainData", 48, None, "has no stored type tree and can not be read"),
)
NO_TYPE = 0x7FFFFFF0
LONG_FRAMES = 300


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


def object_table(content):
    """(offset of the first entry, entry count) of a version 9 little-endian serialized file.

    The table is found by its shape: a count, then entries of 20 bytes with distinct local ids
    (in any order: the built-in resources list theirs by kind), a class id and byte ranges
    inside the data, each with its unavailable flag clear; the longest such run in the metadata
    is the table."""
    metadata_size, file_size, version, data_offset = struct.unpack(">IIII", content[:16])
    if version != 9 or content[16] != 0:
        return None
    end = min(20 + metadata_size, len(content))
    best = None
    for at in range(20, end - 4):
        count = struct.unpack_from("<I", content, at)[0]
        if count == 0 or at + 4 + 20 * count > end or (best is not None and count <= best[1]):
            continue
        seen = set()
        fits = True
        for i in range(count):
            local_id, start, size, _, class_id, unavailable = struct.unpack_from("<iIIihH", content, at + 4 + 20 * i)
            if local_id in seen or unavailable != 0 or class_id <= 0 or data_offset + start + size > file_size:
                fits = False
                break
            seen.add(local_id)
        if fits:
            best = (at + 4, count)
    return best


def object_name(content, data_offset, start, size):
    """The name a named object's data begins with (a length, then its bytes), or None."""
    if size < 4:
        return None
    length = struct.unpack_from("<I", content, data_offset + start)[0]
    if length > size - 4:
        return None
    return content[data_offset + start + 4:data_offset + start + 4 + length].decode("utf-8", "replace")


def damage_table_entry(path, class_id, name=None):
    with open(path, "rb") as stream:
        content = bytearray(stream.read())
    table = object_table(bytes(content))
    if table is None:
        raise SystemExit("no object table found in %s" % path)
    data_offset = struct.unpack_from(">I", content, 12)[0]
    first, count = table
    for i in range(count):
        at = first + 20 * i
        _, start, size, _, entry_class, _ = struct.unpack_from("<iIIihH", content, at)
        if entry_class == class_id and (name is None or object_name(content, data_offset, start, size) == name):
            struct.pack_into("<i", content, at + 12, NO_TYPE)
            with open(path, "wb") as stream:
                stream.write(content)
            return
    raise SystemExit("no object of class %d%s in %s" % (class_id, "" if name is None else " named " + name, path))


def damage(path, kind, position):
    if kind == "table":
        _, class_id, name, _ = KEPT_TABLE_DAMAGES[position]
        damage_table_entry(path, class_id, name)
        return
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
    """What the player reported. A one-line report ends in its "(Filename: ...)"; a longer one
    has that on a line of its own (after a line of one space when it carries a stack trace).
    Console lines run on into the lines above without a break, so a longer report is taken as
    its last line of text and, for a script's exception, the trace lines above it up to the
    exception: a report never takes in what the console printed before it."""
    lines = log.splitlines()
    found = []
    for i, line in enumerate(lines):
        source = line.find("(Filename: ")
        if source < 0:
            source = line.find("(Error: ")
        if source < 0:
            continue
        if line[:source].strip():
            found.append(line[:source].strip())
            continue
        last = i - 1
        if last >= 0 and not lines[last].strip():
            last -= 1
        if last < 0 or not lines[last].strip() or "(Filename: " in lines[last]:
            found.append("")
            continue
        first = last
        while first > 0 and " (at " in lines[first] and lines[first - 1].strip() and \
                "(Filename: " not in lines[first - 1]:
            first -= 1
        found.append("\n".join(lines[first:last + 1]).strip())
    return found


# Reports that name an object read from the file rather than the file itself: the built-in
# resources are looked up by the resource's name, a level's script by its class's.
OBJECT_REPORTS = {
    "orvex default resources": ("could not be loaded from the resource file",),
    "mainData": ("'SampleGameRoom'",),
    "level0": ("'SampleGameValley'",),
}


def names_file(report, name):
    if name.lower() in report.lower():
        return True
    return any(phrase in report for phrase in OBJECT_REPORTS.get(name, ()))


def read_png(path, right, bottom):
    """The RGB pixels of a capture left of `right` and above `bottom`, as rows of bytes (three
    per pixel), or None when the file is missing or no 8-bit RGB(A) non-interlaced PNG."""
    try:
        with open(path, "rb") as stream:
            content = stream.read()
    except OSError:
        return None
    if content[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    at, header, data = 8, None, []
    while at + 8 <= len(content):
        length, kind = struct.unpack_from(">I4s", content, at)
        body = content[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            data.append(body)
        elif kind == b"IEND":
            break
        at += 12 + length
    if header is None:
        return None
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        return None
    channels = 3 if colour == 2 else 4
    try:
        raw = zlib.decompress(b"".join(data))
    except zlib.error:
        return None
    stride = width * channels
    if len(raw) < height * (stride + 1):
        return None
    # Filters look only left and up, so a row is undone only as far as is kept.
    keep = min(right, width) * channels
    previous = bytearray(keep)
    rows = []
    for y in range(min(bottom, height)):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:y * (stride + 1) + 1 + keep])
        for i in range(keep):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                corner = previous[i - channels] if i >= channels else 0
                estimate = left + up - corner
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                guess = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + guess) & 0xFF
        previous = line
        rows.append(bytes(line) if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
    return rows


def differs(first, second, x):
    return any(abs(first[3 * x + c] - second[3 * x + c]) > PIXEL_TOLERANCE for c in range(3))


def differs_from_colour(row, x, colour):
    return any(abs(row[3 * x + c] - colour[c]) > PIXEL_TOLERANCE for c in range(3))


def drawn_in(frame, reference, control, area, colour=None):
    """None when `frame` shows in `area` what the undamaged `reference` draws there over the
    `control` frame without it (in `colour` where one is given, not the reference's); else why
    not. Frames are read_png rows."""
    if frame is None:
        return "no capture"
    if reference is None or control is None:
        return "no control frame"
    left, top, right, bottom = area
    feature = drawn = stray = 0
    for y in range(top, min(bottom, len(reference), len(control))):
        if y >= len(frame):
            return "a capture cut short"
        for x in range(left, min(right, len(reference[y]) // 3, len(frame[y]) // 3)):
            if differs(reference[y], control[y], x):
                feature += 1
                drawn += not (differs(frame[y], reference[y], x) if colour is None
                              else differs_from_colour(frame[y], x, colour))
            elif differs(frame[y], control[y], x):
                stray += 1
    if feature == 0:
        raise SystemExit("the undamaged frame draws nothing in %s over the control frame" % (area,))
    if drawn < DRAWN_SHARE * feature or stray > STRAY_SHARE * feature:
        return "%d of its %d pixels drawn, %d astray" % (drawn, feature, stray)
    return None


def frame_file(run_dir, frame):
    return os.path.join(run_dir, "frames", "frame-%06d.png" % frame)


def run_once(args, run_dir, frames, extra_environment=None, room_seconds=None, press_next=True, capture_every=None):
    with open(os.path.join(run_dir, "events.txt"), "w") as events:
        if press_next:
            # The pointer goes to the room's "Next level" button and the enter key presses it.
            events.write("10 pointer 1160 45 0 6\n20 key 28 0\n24 key 28 1\n")
        events.write("%d system 3\n" % frames)
    environment = dict(os.environ)
    environment.pop("DISPLAY", None)
    environment.update({"KORA_FRAME_RATE": "0", "KORA_INPUT": "events.txt", "KORA_SAVE_DIRECTORY": "save",
                        "ASAN_OPTIONS": environment.get("ASAN_OPTIONS", "") + ":detect_stack_use_after_return=0"})
    if room_seconds is not None:
        environment["SAMPLE_GAME_ROOM_SECONDS"] = str(room_seconds)
    if capture_every is not None:
        shutil.rmtree(os.path.join(run_dir, "frames"), ignore_errors=True)
        environment.update({"KORA_CAPTURE": "frames", "KORA_CAPTURE_EVERY": str(capture_every)})
    environment.update(extra_environment or {})
    with open(os.path.join(run_dir, "console.txt"), "w") as console:
        process = subprocess.Popen([os.path.join(run_dir, "OrvexPlayer"), "-nolog"], cwd=run_dir, env=environment,
                                   stdout=console, stderr=subprocess.STDOUT)
        try:
            status = process.wait(timeout=args.timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            status = "hang"
    with open(os.path.join(run_dir, "console.txt"), errors="replace") as console:
        return status, console.read()


def judge_run(status, log, max_reports, timeout):
    """What every run must show, whatever was damaged; None when it does."""
    if status == "hang":
        return "still running after %g s: it did not end by itself within its frames" % timeout
    if status < 0:
        return "killed by signal %d" % -status
    for mark in SANITIZER_MARKS:
        if mark in log:
            return "sanitizer report (%s)" % mark
    reported = reports(log)
    if len(reported) > max_reports:
        return "%d reports (at most %d)" % (len(reported), max_reports)
    return None


def judge_level(name, log, marker, after, named):
    """The damaged file's level came in (its marker is in the log), or a report names the file.

    `after`: the line after which the level is asked for; before it, nothing is judged.
    Appends to `named` when the verdict rests on a report naming the file."""
    if after is not None:
        if after not in log:
            return "the level before %s's never led on to it (no %r)" % (name, after)
        log = log[log.index(after):]
    if marker in log:
        return None
    naming = [report for report in reports(log) if names_file(report, name)]
    if not naming:
        return "the level of %s did not come in (no %r) and no report names the file" % (name, marker)
    named.append((name, naming[0].splitlines()[0]))
    return None


def judge_named(name, log, why, named):
    """None when a report names the file (and it goes into `named`); else `why`."""
    naming = [report for report in reports(log) if names_file(report, name)]
    if not naming:
        return why
    named.append((name, naming[0].splitlines()[0]))
    return None


NOT_JUDGED = "no capture was judged"


def judge(name, status, log, max_reports, timeout, named, once=None, text=NOT_JUDGED):
    """`text`: for the built-in resources, drawn_in's verdict on the room's text."""
    verdict = judge_run(status, log, max_reports, timeout)
    if verdict is not None:
        return verdict
    if once is not None:
        count = sum(1 for report in reports(log) if once in report)
        if count != 1:
            return "%r reported %d times (once expected)" % (once, count)
    if name == BUILTIN_FILE:
        if text is None:
            return None
        return judge_named(name, log, "the room's text was not drawn in their font (%s) and no report names the "
                           "file" % text, named)
    marker, after = LEVEL_OF_FILE.get(name, (ROOM_IN, None))
    return judge_level(name, log, marker, after, named)


def judge_bundle(status, log, max_reports, timeout, named, cube=NOT_JUDGED, fallback=NOT_JUDGED):
    """`cube`: drawn_in's verdict on the bundle's cube; `fallback`: its verdict on the cube in
    the default shader's colour."""
    verdict = judge_run(status, log, max_reports, timeout)
    if verdict is not None:
        return verdict
    if cube is None:
        return None
    # The fetcher prints the download's error (the player's words) with the bundle's name; that
    # it found no prefab is its own finding, and something the player read must be named too.
    failed = [line for line in log.splitlines() if ("SampleBundleFetcher: %s failed: " % BUNDLE_NAME) in line]
    naming = failed + [report for report in reports(log) if names_file(report, BUNDLE_NAME)]
    if not naming:
        return "the bundle's cube was not drawn (%s) and nothing names it" % cube
    # A shader said to draw as the default one must be seen to.
    as_fallback = [report for report in naming if SHADER_DRAWN_AS_FALLBACK in report]
    if as_fallback and fallback is not None:
        return "the cube was not drawn in the default shader's colour (%s), though the report says it is: %s" % (
            fallback, as_fallback[0].splitlines()[0])
    named.append((BUNDLE_FILE, naming[0].splitlines()[0]))
    return None


def place_player(player, run_dir):
    # A link where the file system allows one: the program is large and the same every run,
    # and it finds its data folder beside itself, so a symbolic link would not do.
    target = os.path.join(run_dir, "OrvexPlayer")
    try:
        os.link(player, target)
    except OSError:
        shutil.copy(player, target)


def keep_failure(work, index, run_dir, damaged_path):
    # The console and the damaged file tell the story; the program and the rest of the
    # folder are the same for every run.
    kept = os.path.join(work, "failed-%s" % index)
    shutil.rmtree(kept, ignore_errors=True)
    os.makedirs(kept)
    shutil.copy(os.path.join(run_dir, "console.txt"), kept)
    shutil.copy(damaged_path, kept)
    return kept


def game_run(args, work, index, name, kind, position, named):
    run_dir = os.path.join(work, "run-%d" % index)
    shutil.rmtree(run_dir, ignore_errors=True)
    shutil.copytree(args.game_dir, run_dir)
    place_player(args.player, run_dir)
    damaged = os.path.join(run_dir, "Data", name)
    damage(damaged, kind, position)
    capture = TEXT_FRAME if name == BUILTIN_FILE else None
    if kind == "table":
        status, log = run_once(args, run_dir, LONG_FRAMES, room_seconds=3600, press_next=False, capture_every=capture)
    else:
        status, log = run_once(args, run_dir, args.frames, capture_every=capture)
    text = NOT_JUDGED
    if capture is not None:
        text = drawn_in(read_png(frame_file(run_dir, TEXT_FRAME), TEXT_AREA[2], TEXT_AREA[3]), *args.text_frames,
                        TEXT_AREA)
    once = KEPT_TABLE_DAMAGES[position][3] if kind == "table" else None
    verdict = judge(name, status, log, args.max_reports, args.timeout, named, once=once, text=text)
    lines = []
    if verdict is not None:
        kept = keep_failure(work, index, run_dir, damaged)
        lines.append("run %d: %s of %s at %d: %s (kept in %s)" % (index, kind, name, position, verdict, kept))
    shutil.rmtree(run_dir, ignore_errors=True)
    return lines


def bundle_environment(run_dir):
    return {"HOME": os.path.join(run_dir, "home"),
            "ORVEX_SAMPLE_BUNDLES": "file://" + os.path.join(run_dir, "Data", "Bundles"),
            "ORVEX_SAMPLE_BUNDLE_VERSION": "1"}


def read_cube(path):
    return read_png(path, CUBE_AREA[2], CUBE_AREA[3])


def control_frames(args, work, source, frame, read, environments, press_next):
    """The frames `read` takes from runs of an undamaged copy of `source`, one per environment
    (None: the copy's own environment is made by the function given)."""
    frames = []
    for index, environment in enumerate(environments):
        run_dir = os.path.join(work, "control-%d" % index)
        shutil.rmtree(run_dir, ignore_errors=True)
        shutil.copytree(source, run_dir)
        place_player(args.player, run_dir)
        extra = environment(run_dir) if callable(environment) else environment
        status, log = run_once(args, run_dir, frame + 1, extra, press_next=press_next, capture_every=frame)
        picture = read(frame_file(run_dir, frame))
        if status != 0 or picture is None:
            raise SystemExit("the control run %d (%s) ended with %s and no frame %d:\n%s" %
                             (index, source, status, frame, log[-2000:]))
        frames.append(picture)
        shutil.rmtree(run_dir, ignore_errors=True)
    return frames


def bundle_run(args, work, index, kind, position, named):
    """One damage fetched twice through the cache of a fresh home: downloaded, then cached."""
    run_dir = os.path.join(work, "bundle-run-%d" % index)
    shutil.rmtree(run_dir, ignore_errors=True)
    shutil.copytree(args.bundle_dir, run_dir)
    place_player(args.player, run_dir)
    damaged = os.path.join(run_dir, "Data", "Bundles", BUNDLE_FILE)
    damage(damaged, kind, position)
    environment = bundle_environment(run_dir)
    lines = []
    for attempt in ("downloaded", "from the cache"):
        # The frame before the last, as the control runs capture it.
        status, log = run_once(args, run_dir, args.frames, environment, press_next=False,
                               capture_every=args.frames - 1)
        captured = read_cube(frame_file(run_dir, args.frames - 1))
        cube = drawn_in(captured, *args.cube_frames, CUBE_AREA)
        fallback = drawn_in(captured, *args.cube_frames, CUBE_AREA, colour=FALLBACK_COLOUR)
        verdict = judge_bundle(status, log, args.max_reports, args.timeout, named, cube=cube, fallback=fallback)
        if verdict is not None:
            kept = keep_failure(work, "bundle-%d-%d" % (index, len(lines)), run_dir, damaged)
            lines.append("bundle run %d (%s): %s of %s at %d: %s (kept in %s)" %
                         (index, attempt, kind, BUNDLE_FILE, position, verdict, kept))
    shutil.rmtree(run_dir, ignore_errors=True)
    return lines


def run_all(args, jobs, runs_per_job):
    """Runs the jobs, --jobs at a time; answers (passed, failed) and prints each failure."""
    passed = failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for future in concurrent.futures.as_completed([pool.submit(job) for job in jobs]):
            lines = future.result()
            for line in lines:
                print(line)
            sys.stdout.flush()
            failed += len(lines)
            passed += runs_per_job - len(lines)
    return passed, failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--player", required=True)
    parser.add_argument("--game-dir", required=True)
    parser.add_argument("--bundle-dir", default=None)
    parser.add_argument("--flips", type=int, default=200)
    parser.add_argument("--truncations", type=int, default=50)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--frames", type=int, default=90)
    parser.add_argument("--timeout", type=float, default=120.0)
    parser.add_argument("--max-reports", type=int, default=40)
    parser.add_argument("--work-dir", default=None)
    parser.add_argument("--no-kept", action="store_true", help="only the drawn damages")
    parser.add_argument("--bundle-only", action="store_true", help="only the bundle's runs (with --bundle-dir)")
    parser.add_argument("--jobs", type=int, default=1, help="runs at once")
    args = parser.parse_args()

    data_dir = os.path.join(args.game_dir, "Data")
    files = serialized_files(data_dir)
    if not files:
        print("no serialized files in %s" % data_dir)
        return 1
    rng = random.Random(args.seed)
    runs = damages(files, data_dir, args.flips, args.truncations, rng)
    if not args.no_kept:
        runs += [(name, "kept", index) for index, (name, _, _) in enumerate(KEPT_DAMAGES) if name in files]
        runs += [(name, "table", index) for index, (name, _, _, _) in enumerate(KEPT_TABLE_DAMAGES) if name in files]
    work = args.work_dir or tempfile.mkdtemp(prefix="damaged-data-")
    os.makedirs(work, exist_ok=True)
    if args.bundle_only:
        runs = []
    named = []
    if any(name == BUILTIN_FILE for name, _, _ in runs):
        # The undamaged room, and the room without its text.
        args.text_frames = control_frames(args, work, args.game_dir, TEXT_FRAME,
                                          lambda path: read_png(path, TEXT_AREA[2], TEXT_AREA[3]),
                                          [None, {"SAMPLE_GAME_ROOM_NO_TEXT": "1"}], True)
    jobs = [functools.partial(game_run, args, work, index, name, kind, position, named)
            for index, (name, kind, position) in enumerate(runs)]
    passed, failed = run_all(args, jobs, 1)
    total = len(runs)
    if args.bundle_dir is not None:
        bundles = os.path.join(args.bundle_dir, "Data", "Bundles")
        bundle_damages = damages([BUNDLE_FILE], bundles, args.flips, args.truncations, rng)
        # The undamaged bundles fetched, and the level without them.
        args.cube_frames = control_frames(args, work, args.bundle_dir, args.frames - 1, read_cube,
                                          [bundle_environment, None], False)
        jobs = [functools.partial(bundle_run, args, work, index, kind, position, named)
                for index, (_, kind, position) in enumerate(bundle_damages)]
        more_passed, more_failed = run_all(args, jobs, 2)
        passed += more_passed
        failed += more_failed
        total += 2 * len(bundle_damages)
    by_file = {}
    for name, report in named:
        by_file.setdefault(name, []).append(report)
    for name in sorted(by_file):
        print("named %s in %d runs, first: %s" % (name, len(by_file[name]), by_file[name][0]))
    print("%d runs: %d passed, %d failed" % (total, passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
