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

    def test_built_in_resources_that_load_empty_beside_a_room_that_came_in_fail(self):
        # The room starts whatever the built-in resources hold: only their skin and font in
        # use, or a report naming them, will do.
        name = "orvex default resources"
        for log in (ROOM, ROOM + "SampleGameRoom draws its text without the built-in skin or font\n"):
            verdict, _ = self.verdict(name, log)
            self.assertIn("did not come in", verdict)
        self.assertEqual((None, []), self.verdict(name, ROOM + runs.BUILTIN_IN + "\n"))
        named = ROOM + report("The resource Arial.ttf could not be loaded from the resource file!")
        verdict, naming = self.verdict(name, named)
        self.assertIsNone(verdict)
        self.assertEqual(name, naming[0][0])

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

    def test_a_bundle_whose_material_file_loads_empty_fails(self):
        # The prefab comes from the bundle's first file; its material and shader from the
        # third, which the instantiation line says nothing of.
        instantiated = "SampleBundleFetcher instantiated RawCube(Clone)\n"
        for log in (instantiated, instantiated + "SampleBundleFetcher: RawCube has no material\n",
                    instantiated + "SampleBundleFetcher draws RawCube(Clone) with the material RawCube on "
                                   "Hidden/Internal-ErrorShader\n"):
            self.assertIn("nothing names it", runs.judge_bundle(0, log, 40, 30, []), log)
        self.assertIsNone(runs.judge_bundle(0, instantiated + runs.BUNDLE_IN + "\n", 40, 30, []))
        named = []
        damaged = instantiated + report("The cached file '/h/CustomAssetBundle-RawCube-Material' of the asset bundle "
                                        "'file:///b/RawCube.orvex3d' is damaged: 0 bytes, where 812 were cached.")
        self.assertIsNone(runs.judge_bundle(0, damaged, 40, 30, named))
        self.assertEqual(runs.BUNDLE_FILE, named[0][0])

    def test_a_bundle_that_did_not_come_in_must_be_named(self):
        self.assertIn("nothing names it", runs.judge_bundle(0, "Player started\n", 40, 30, []))
        named = []
        failed = "SampleBundleFetcher: RawCube failed: Cannot load cached AssetBundle.\n"
        self.assertIsNone(runs.judge_bundle(0, failed, 40, 30, named))
        self.assertEqual(runs.BUNDLE_FILE, named[0][0])
        self.assertIsNone(runs.judge_bundle(0, runs.BUNDLE_IN + "\n", 40, 30, []))


if __name__ == "__main__":
    sys.exit(unittest.main())
