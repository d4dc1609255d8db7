#!/usr/bin/env python3
"""The damaged-data runs' judge on runs and logs made to show each way a run can fail."""

import importlib.util
import os
import stat
import struct
import sys
import tempfile
import types
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("damaged_data_runs", os.path.join(HERE, "..", "damaged_data_runs.py"))
runs = importlib.util.module_from_spec(spec)
spec.loader.exec_module(runs)


def report(text, multiline=False, trace=False):
    if trace:
        return "%s\n \n(Filename: Runtime/Misc/PreloadLevelOperation Line: 130)\n\n" % text
    if multiline:
        return "%s \n(Filename: Runtime/Serialize/SerializedFile Line: 42)\n\n" % text
    return "%s (Filename: Runtime/Serialize/SerializedFile Line: 42)\n" % text


ROOM = "SampleGameRoom started with 12 crates to drop\n"
LEFT = "SampleGameRoom leaving after 30 frames with 0 hits: button\n"
VALLEY = "SampleGameValley started, terrain 64 cells across 80 units\n"


def write_png(path, rows, width):
    """An RGB capture, each row under its own filter in turn (none, sub, up, average, Paeth)."""
    raw = bytearray()
    previous = bytes(3 * width)
    for y, row in enumerate(rows):
        kind = y % 5
        raw.append(kind)
        for i, value in enumerate(row):
            left = row[i - 3] if i >= 3 else 0
            up = previous[i]
            corner = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                value -= left
            elif kind == 2:
                value -= up
            elif kind == 3:
                value -= (left + up) >> 1
            elif kind == 4:
                estimate = left + up - corner
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                value -= left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
            raw.append(value & 0xFF)
        previous = row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as stream:
        stream.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def frame(width, height, background, marks=()):
    """Rows of RGB bytes: the background, with (left, top, right, bottom, colour) marks."""
    rows = [bytearray(bytes(background) * width) for _ in range(height)]
    for left, top, right, bottom, colour in marks:
        for y in range(top, bottom):
            for x in range(left, right):
                rows[y][3 * x:3 * x + 3] = bytes(colour)
    return [bytes(row) for row in rows]


# A line of text as glyph strokes: thin bars with gaps, as the room's label is drawn.
SKY = (40, 70, 110)
INK = (230, 230, 230)
GLYPHS = [(25 + 6 * i, 26, 27 + 6 * i, 38, INK) for i in range(8)] + [(25, 26, 70, 28, INK)]


class Judge(unittest.TestCase):
    def verdict(self, name, log, once=None):
        named = []
        return runs.judge(name, 0, log, 40, 30, named, once), named

    def test_a_run_that_does_not_end_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            player = os.path.join(folder, "OrvexPlayer")
            with open(player, "w") as stream:
                stream.write("#!/bin/sh\necho '%s'\nexec sleep 60\n" % ROOM.strip())
            os.chmod(player, os.stat(player).st_mode | stat.S_IEXEC)
            status, log = runs.run_once(types.SimpleNamespace(timeout=1.0), folder, 90)
        self.assertEqual("hang", status)
        self.assertIn("did not end by itself", runs.judge("mainData", status, log, 40, 1.0, []))

    def test_reports_of_one_line_and_of_several_are_read_whole(self):
        exception = ("NullReferenceException: Object reference not set to an instance of an object.\n"
                     "SampleGameRoom:Solid () (at Game/SampleGameRoom.cs:75)\n"
                     "SampleGameRoom:Start () (at Game/SampleGameRoom.cs:50)")
        log = ROOM + report("Failed to read file 'Data/level0' because it is corrupted.") + \
            report("Mismatched serialization in the builtin class 'Transform'.", multiline=True) + \
            "SampleBundleFetcher: RawCube has no prefab\n" + \
            report("The level file 'level0' could not be read.", trace=True) + report(exception, trace=True)
        self.assertEqual(["Failed to read file 'Data/level0' because it is corrupted.",
                          "Mismatched serialization in the builtin class 'Transform'.",
                          "The level file 'level0' could not be read.", exception], runs.reports(log))

    def test_a_level_that_did_not_come_in_must_be_named_by_its_own_file(self):
        other = ROOM + LEFT + report("Failed to read file 'Data/mainData' because it is corrupted.")
        verdict, _ = self.verdict("level0", other)
        self.assertIn("no report names the file", verdict)
        own = ROOM + LEFT + report("Failed to read file 'Data/level0' because it is corrupted.")
        verdict, named = self.verdict("level0", own)
        self.assertIsNone(verdict)
        self.assertEqual("level0", named[0][0])
        self.assertEqual((None, []), self.verdict("level0", ROOM + LEFT + VALLEY))
        # The level's script, an object read from the file, named by its class.
        script = report("The class defined in script file named 'SampleGameValley' does not match the file name!",
                        trace=True)
        self.assertIsNone(self.verdict("level0", ROOM + LEFT + script)[0])
        self.assertIn("no report names the file", self.verdict("mainData", "Player started\n" + script)[0])

    def test_a_damaged_file_other_than_level0_that_loads_empty_fails(self):
        for name in ("mainData", "sharedassets0.assets"):
            verdict, _ = self.verdict(name, "Player started\n")
            self.assertIn("did not come in", verdict, name)
            self.assertEqual((None, []), self.verdict(name, ROOM), name)

    def test_built_in_resources_are_judged_by_the_text_they_draw(self):
        # The room starts whatever the built-in resources hold, and its line naming their skin
        # and font comes before anything is drawn: only the text drawn, or a report naming the
        # file, will do.
        name = "orvex default resources"
        told = ROOM + "SampleGameRoom draws its text with the skin GameSkin in the font Arial\n"
        verdict, _ = self.verdict(name, told)
        self.assertIn("not drawn", verdict)
        named = []
        self.assertIn("not drawn", runs.judge(name, 0, told, 40, 30, named, text="0 of its 129 pixels drawn"))
        self.assertIsNone(runs.judge(name, 0, ROOM, 40, 30, named, text=None))
        reported = ROOM + report("The resource Arial.ttf could not be loaded from the resource file!")
        self.assertIsNone(runs.judge(name, 0, reported, 40, 30, named, text="0 of its 129 pixels drawn"))
        self.assertEqual(name, named[0][0])

    def test_captures_are_read_under_every_row_filter_and_cut_to_the_area_asked(self):
        rows = [bytes((7 * x + 13 * y + c * 50) % 256 for x in range(9) for c in range(3)) for y in range(7)]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "frame.png")
            write_png(path, rows, 9)
            self.assertEqual(rows, runs.read_png(path, 9, 7))
            self.assertEqual([row[:12] for row in rows[:5]], runs.read_png(path, 4, 5))
            with open(path, "r+b") as stream:
                stream.truncate(40)
            self.assertIsNone(runs.read_png(path, 9, 7))
            self.assertIsNone(runs.read_png(os.path.join(folder, "missing.png"), 9, 7))

    def test_text_drawn_with_an_empty_font_texture_fails(self):
        # The room without its text, the undamaged room, and what a font whose texture came in
        # empty draws: nothing, or every glyph's whole quad in the text's colour.
        area = (20, 20, 320, 60)
        without = frame(330, 64, SKY)
        undamaged = frame(330, 64, SKY, GLYPHS)
        quads = frame(330, 64, SKY, [(24, 25, 74, 40, INK)])
        damaged_glyph = frame(330, 64, SKY, GLYPHS + [(25, 26, 27, 30, SKY)])
        with tempfile.TemporaryDirectory() as folder:
            def through_a_file(rows):
                path = os.path.join(folder, "frame.png")
                write_png(path, rows, 330)
                return runs.read_png(path, area[2], area[3])
            control = [through_a_file(undamaged), through_a_file(without)]
            self.assertIsNone(runs.drawn_in(through_a_file(undamaged), *control, area))
            self.assertIsNone(runs.drawn_in(through_a_file(damaged_glyph), *control, area))
            self.assertRegex(runs.drawn_in(through_a_file(without), *control, area), r"^0 of its \d+ pixels drawn, 0 ")
            self.assertRegex(runs.drawn_in(through_a_file(quads), *control, area), r"drawn, [1-9]\d* astray$")
            self.assertEqual("no capture", runs.drawn_in(None, *control, area))
            with self.assertRaises(SystemExit):
                runs.drawn_in(control[1], control[1], control[1], area)

    def test_the_valley_is_judged_only_once_the_room_led_on_to_it(self):
        verdict, _ = self.verdict("level0", ROOM)
        self.assertIn("never led on", verdict)

    def test_a_report_asked_for_once_must_come_once(self):
        repeated = ROOM + report("Could not produce class with ID 999") * 3
        verdict, _ = self.verdict("mainData", repeated, once="Could not produce class with ID 999")
        self.assertIn("reported 3 times", verdict)
        verdict, _ = self.verdict("mainData", ROOM + report("Could not produce class with ID 999"),
                                  once="Could not produce class with ID 999")
        self.assertIsNone(verdict)

    def test_a_table_entry_is_found_by_class_and_name_whatever_the_ids_order(self):
        # The built-in resources list their objects by kind, not by local id.
        names = [b"Sky", b"Diffuse", b"Crate"]
        data = b"".join(struct.pack("<I", len(name)) + name + b"\0" * (-len(name) % 4) for name in names)
        starts = [0, 8, 20]
        sizes = [8, 12, len(data) - 20]
        table = struct.pack("<I", 3) + b"".join(
            struct.pack("<iIIihH", local_id, start, size, class_id, class_id, 0)
            for local_id, start, size, class_id in zip((7, 2, 5), starts, sizes, (48, 48, 21)))
        metadata = b"\0" * 8 + table
        data_offset = 20 + len(metadata)
        content = struct.pack(">IIII", len(metadata), data_offset + len(data), 9, data_offset) + b"\0" * 4 + \
            metadata + data
        self.assertEqual((20 + 8 + 4, 3), runs.object_table(content))
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "resources")
            with open(path, "wb") as stream:
                stream.write(content)
            runs.damage_table_entry(path, 48, "Diffuse")
            with open(path, "rb") as stream:
                damaged = stream.read()
            type_ids = [struct.unpack_from("<i", damaged, 20 + 8 + 4 + 20 * i + 12)[0] for i in range(3)]
            self.assertEqual([48, runs.NO_TYPE, 21], type_ids)
            with self.assertRaises(SystemExit):
                runs.damage_table_entry(path, 48, "Water")

    def test_a_bundle_whose_material_texture_loads_empty_fails(self):
        # The prefab comes from the bundle's first file; its material and shader from the
        # third. The fetcher's lines come before anything is drawn: only the cube drawn in the
        # material's colour passes, or a report naming the bundle.
        area = (280, 180, 440, 300)
        told = "SampleBundleFetcher instantiated RawCube(Clone)\nSampleBundleFetcher draws RawCube(Clone) with " \
               "the material RawCube on Sample/Lit Diffuse\n"
        ground = (90, 90, 85)
        without = frame(440, 300, ground)
        undamaged = frame(440, 300, ground, [(296, 193, 418, 278, (17, 134, 29))])
        untextured = frame(440, 300, ground, [(296, 193, 418, 278, (200, 200, 200))])
        verdict = runs.drawn_in(untextured, undamaged, without, area)
        self.assertIsNotNone(verdict)
        self.assertIn("nothing names it", runs.judge_bundle(0, told, 40, 30, [], cube=verdict))
        self.assertIn("nothing names it", runs.judge_bundle(0, told, 40, 30, []))
        self.assertIsNone(runs.judge_bundle(0, "", 40, 30, [], cube=runs.drawn_in(undamaged, undamaged, without, area)))
        named = []
        damaged = report("The cached file '/h/CustomAssetBundle-RawCube-Material' of the asset bundle "
                         "'file:///b/RawCube.orvex3d' is damaged: 0 bytes, where 812 were cached.")
        self.assertIsNone(runs.judge_bundle(0, damaged, 40, 30, named, cube=verdict))
        self.assertEqual(runs.BUNDLE_FILE, named[0][0])

    def test_a_bundle_whose_shader_text_does_not_parse_must_name_its_file_and_draw_the_fallback(self):
        # The console's line names only the shader; the report names the file it came from,
        # and the cube must then be drawn in the default shader's colour where it stood.
        area = (280, 180, 440, 300)
        ground = (90, 90, 85)
        without = frame(440, 300, ground)
        undamaged = frame(440, 300, ground, [(296, 193, 418, 278, (17, 134, 29))])
        magenta = frame(440, 300, ground, [(296, 193, 418, 278, runs.FALLBACK_COLOUR)])
        console = "Unsupported: Sample/Lit Diffuse\n"
        unparsable = report("Shader 'Sample/Lit Diffuse' in the file 'CustomAssetBundle-RawCube-Material' cannot be "
                            "parsed (Parse error: syntax error at line 1); it is drawn with the default shader.")

        def verdict(log, captured):
            return runs.judge_bundle(0, log, 40, 30, [], cube=runs.drawn_in(captured, undamaged, without, area),
                                     fallback=runs.drawn_in(captured, undamaged, without, area,
                                                            colour=runs.FALLBACK_COLOUR))

        # The player before: the console's line alone, with the cube in magenta or not drawn.
        self.assertIn("nothing names it", verdict(console, magenta))
        self.assertIn("nothing names it", verdict(console, without))
        # Named, but the cube left out or drawn otherwise.
        self.assertIn("not drawn in the default shader's colour", verdict(console + unparsable, without))
        self.assertIn("not drawn in the default shader's colour",
                      verdict(console + unparsable, frame(440, 300, ground, [(296, 193, 418, 278, (200, 200, 200))])))
        self.assertIsNone(verdict(console + unparsable, magenta))
        # Drawn as undamaged: nothing more to ask.
        self.assertIsNone(verdict(console + unparsable, undamaged))

    def test_a_bundle_that_did_not_come_in_must_be_named(self):
        self.assertIn("nothing names it", runs.judge_bundle(0, "Player started\n", 40, 30, []))
        named = []
        failed = "SampleBundleFetcher: RawCube failed: Cannot load cached AssetBundle.\n"
        self.assertIsNone(runs.judge_bundle(0, failed, 40, 30, named))
        self.assertEqual(runs.BUNDLE_FILE, named[0][0])
        self.assertIsNone(runs.judge_bundle(0, "", 40, 30, [], cube=None))


if __name__ == "__main__":
    sys.exit(unittest.main())
