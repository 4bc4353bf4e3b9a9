#!/usr/bin/env python3
"""The checks of the tree, tried by breaking their rules. The include rules of the floors: forbidden
includes planted in a scratch copy of src/ must each make tools/check_layers fail and name the file,
allowed ones must not, and the build's own include folders (cmake/floors.cmake) must refuse an include
of a floor above or past the platform's face when a planted file is compiled with a floor's compile
command from compile_commands.json. The naming rules: clang-tidy with the project's .clang-tidy must
fail on a planted bad name (its warnings are errors) and pass the same file with good names.

Usage: check_layers_test.py SOURCE_DIR BUILD_DIR
"""
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = ""
BUILD_DIR = ""

# (file planted under src/, its include line, why it is forbidden)
FORBIDDEN = [
    ("activities/planted.cpp", '#include "program/main_menu.h"', "quoted, a floor above"),
    ("activities/planted.cpp", "#include <program/main_menu.h>", "angle brackets, a floor above"),
    ("toolkit/planted.cpp", '#include "../program/main_menu.h"', "relative, a floor above"),
    ("activities/planted.cpp", '#include "../options/options_menu.h"', "relative, side by side"),
    ("options/planted.h", '#  include "activities/counting.h"', "spaces after the #, side by side"),
    ("report/planted.cpp", '  #\tinclude <options/options_menu.h>', "indented, a tab after the #"),
    ("model/planted.cpp", '#include"toolkit/layout.h"', "no space before the name"),
    ("model/web_planted.cpp", '#include "program/startup.h"', "a browser source"),
    ("activities/planted.cpp", '#include "../../tests/support/session.h"', "outside the source tree"),
    ("platform/kernel_planted.cpp", "#include <SDL2/SDL.h>", "SDL outside the window host"),
    ("platform/hosts/headless_planted.cpp", "#include <SDL.h>", "SDL in a host that is not the window's"),
    ("toolkit/planted.cpp", "#include <SDL.h>", "SDL above the platform"),
    ("executables/planted.cpp", "#include <SDL.h>", "SDL in the executables: they open a window through the host"),
    ("model/planted.cpp", '#include "platform/hosts/headless.h"', "a host header above the platform"),
    ("program/planted.cpp", "#include <platform/hosts/sdl.h>", "a host header above the platform"),
    ("platform/planted.cpp", '#include "hosts/headless.h"', "a host header in the emulated PC"),
    ("toolkit/planted.h", '#include "platform/kernel.h"', "a platform header outside its face"),
    ("activities/planted.cpp", '#include "../platform/kernel.h"', "relative, outside the face"),
    ("platform/planted.cpp", '#include "model/records.h"', "the platform knows no tutor"),
    ("stray.cpp", '#include "model/records.h"', "a source in no floor"),
]

ALLOWED = [
    ("executables/planted.cpp", '#include "program/startup.h"', "the executables use anything"),
    ("executables/planted.cpp", "#include <platform/hosts/sdl.h>", "the executables pick a host"),
    ("executables/planted.cpp", '#include "../platform/kernel.h"', "the executables, relative"),
    ("platform/hosts/sdl_planted.cpp", "#include <SDL.h>", "the window host includes SDL"),
    ("platform/hosts/planted.cpp", '#include "platform/kernel.h"', "a host uses the emulated PC"),
    ("activities/planted.cpp", '#include "activities/counting.h"', "an activity uses another"),
    ("activities/planted.cpp", '#include "counting.h"', "beside itself"),
    ("toolkit/planted.cpp", '#include "../model/records.h"', "relative, a floor below"),
    ("report/planted.cpp", "#  include <platform/pc.h>", "the platform's face"),
    ("program/planted.cpp", '#include "options/options_menu.h"', "the program uses the floors below"),
    ("model/planted.cpp", "#include <vector>", "the standard library"),
]


class CheckLayers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="tw-layers-")
        cls.src = os.path.join(cls.scratch, "src")
        shutil.copytree(os.path.join(SOURCE_DIR, "src"), cls.src)
        cls.tool = os.path.join(SOURCE_DIR, "tools", "check_layers")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def check(self):
        done = subprocess.run([self.tool, self.src], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr

    def plant(self, path, line):
        full = os.path.join(self.src, path)
        with open(full, "w") as planted:
            planted.write("// planted by the layer test\n" + line + "\n")
        self.addCleanup(os.remove, full)

    def test_the_tree_as_it_stands_passes(self):
        status, output = self.check()
        self.assertEqual(status, 0, output)
        self.assertEqual(output, "")

    def test_each_forbidden_include_fails_and_names_its_file(self):
        for path, line, why in FORBIDDEN:
            with self.subTest(path=path, line=line, why=why):
                self.plant(path, line)
                status, output = self.check()
                self.doCleanups()
                self.assertEqual(status, 1, f"{why}: {line} in {path} passed\n{output}")
                self.assertIn(path, output, why)
                self.assertEqual(len(output.splitlines()), 1, output)

    def test_each_allowed_include_passes(self):
        for path, line, why in ALLOWED:
            with self.subTest(path=path, line=line, why=why):
                self.plant(path, line)
                status, output = self.check()
                self.doCleanups()
                self.assertEqual(status, 0, f"{why}: {line} in {path} failed\n{output}")


def compileCommandOf(floor):
    """The compile command of one source of the floor, as the build runs it: (directory, arguments)."""
    with open(os.path.join(BUILD_DIR, "compile_commands.json")) as commands:
        entries = json.load(commands)
    prefix = os.path.join(SOURCE_DIR, "src", floor) + os.sep
    for entry in entries:
        if entry["file"].startswith(prefix) and os.path.dirname(entry["file"]) + os.sep == prefix:
            arguments = entry.get("arguments") or shlex.split(entry["command"])
            kept = []
            skip = False
            for argument in arguments:
                if skip:
                    skip = False
                elif argument in ("-o", "-c"):
                    skip = True
                elif argument != entry["file"]:
                    kept.append(argument)
            return entry["directory"], kept
    raise AssertionError(f"no source of {floor}/ in compile_commands.json")


class BuildRefuses(unittest.TestCase):
    """A planted file (outside the source tree, so that only the include folders find headers) compiled
    as a source of the floor."""

    def compile(self, floor, line):
        directory, arguments = compileCommandOf(floor)
        with tempfile.TemporaryDirectory(prefix="tw-floor-") as scratch:
            planted = os.path.join(scratch, "planted.cpp")
            with open(planted, "w") as source:
                source.write(line + "\nint plantedRoutine() { return 0; }\n")
            done = subprocess.run(arguments + ["-fsyntax-only", planted], cwd=directory, capture_output=True,
                                  text=True)
        return done.returncode, done.stderr

    def test_a_floor_compiles_what_it_may_include(self):
        for floor, line in [("activities", '#include "model/program_state.h"\n#include "platform/pc.h"'),
                            ("toolkit", '#include "platform/files.h"\n#include "platform/trace.h"'),
                            ("program", '#include "options/options_menu.h"\n#include "report/report_html.h"'),
                            ("model", '#include "model/records.h"')]:
            with self.subTest(floor=floor, line=line):
                status, errors = self.compile(floor, line)
                self.assertEqual(status, 0, errors)

    def test_a_floor_does_not_compile_an_include_it_may_not_use(self):
        for floor, line, header in [("activities", '#include "program/main_menu.h"', "program/main_menu.h"),
                                    ("activities", "#include <options/options_menu.h>", "options/options_menu.h"),
                                    ("model", '#include "toolkit/layout.h"', "toolkit/layout.h"),
                                    ("toolkit", '#include "platform/kernel.h"', "platform/kernel.h"),
                                    ("model", '#include "platform/hosts/headless.h"', "platform/hosts/headless.h"),
                                    ("platform", '#include "model/records.h"', "model/records.h")]:
            with self.subTest(floor=floor, line=line):
                self.assertTrue(os.path.exists(os.path.join(SOURCE_DIR, "src", header)), header)
                status, errors = self.compile(floor, line)
                self.assertNotEqual(status, 0, f"{floor}/ compiled {line}")
                self.assertIn(header, errors)
                self.assertIn("No such file", errors)


class NamingRules(unittest.TestCase):
    def tidy(self, text):
        directory, arguments = compileCommandOf("model")
        with tempfile.TemporaryDirectory(prefix="tw-naming-") as scratch:
            planted = os.path.join(scratch, "planted.cpp")
            with open(planted, "w") as source:
                source.write(text)
            done = subprocess.run(["clang-tidy", "--quiet", "--config-file=" + os.path.join(SOURCE_DIR, ".clang-tidy"),
                                   planted, "--"] + arguments[1:], cwd=directory, capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr

    def test_good_names_pass(self):
        status, output = self.tidy(GOOD_NAMES)
        self.assertEqual(status, 0, output)
        self.assertNotIn("warning:", output)

    def test_each_bad_name_fails(self):
        for good, bad in [("Tally", "tally_t"), ("tallyCount", "TallyCount"), ("rightAnswers", "right_answers"),
                          ("MaxTally", "maxTally"), ("DarkBlue", "dark_blue"), ("colour", "Colour_")]:
            with self.subTest(bad=bad):
                status, output = self.tidy(re.sub(rf"\b{good}\b", bad, GOOD_NAMES))
                self.assertNotEqual(status, 0, f"{bad} passed\n{output}")
                self.assertIn("readability-identifier-naming", output)
                self.assertNotIn("clang-diagnostic-error", output)


GOOD_NAMES = """enum class Colour { DarkBlue };
constexpr int MaxTally = 9;
struct Tally {
    int rightAnswers = 0;
};
int tallyCount(const Tally& tally) {
    const Colour colour = Colour::DarkBlue;
    return colour == Colour::DarkBlue && tally.rightAnswers < MaxTally ? tally.rightAnswers : MaxTally;
}
"""


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SOURCE_DIR, BUILD_DIR = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
