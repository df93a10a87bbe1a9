#!/usr/bin/env python3
"""Tests of tools/check_floors.py over a small tree of two floors, written afresh for each case."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no __pycache__ left beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_floors  # noqa: E402

# Two floors (zr4_high links zr4_low), a test program for each, and a rig in tests/support that reaches zr4_high.
CLEAN_TREE = {
    "CMakeLists.txt": """
cmake_minimum_required (VERSION 3.22)
project (Fixture)
option (FIXTURE_ONLY_SOURCES "Build the sources alone" OFF)
add_subdirectory (src)
if (FIXTURE_ONLY_SOURCES)
    return()
endif()
add_subdirectory (tests)
add_subdirectory (tools)
""",
    "src/CMakeLists.txt": """
# Each floor links the floors below it.
function (zr4_add_floor target)
    add_library (${target} STATIC)
    target_include_directories (${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries (${target} PUBLIC ${ARGN})
endfunction()

zr4_add_floor (zr4_low)
zr4_add_floor (zr4_high zr4_low)
add_subdirectory (low)
add_subdirectory (high)
""",
    "src/low/CMakeLists.txt": "target_sources (zr4_low PRIVATE Low.cpp)\n",
    "src/low/Low.h": "#pragma once\n",
    "src/low/Low.cpp": '#include "Low.h"\n\n#include <vector>\n',
    "src/high/CMakeLists.txt": "target_sources (zr4_high PRIVATE High.cpp)\n",
    "src/high/High.h": '#pragma once\n\n#include "low/Low.h"\n',
    "src/high/High.cpp": '#include "high/High.h"\n\n#include <gtest/gtest.h>\n',
    "tests/CMakeLists.txt": """
add_library (zr4_rig STATIC support/Rig.cpp)
target_include_directories (zr4_rig PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries (zr4_rig PUBLIC zr4_high)

function (zr4_add_tests name)
    cmake_parse_arguments (ARG "RIG" "" "SOURCES;LIBS" ${ARGN})
    add_executable (${name} ${ARG_SOURCES})
    target_include_directories (${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    if (ARG_RIG)
        target_link_libraries (${name} PRIVATE ${ARG_LIBS} zr4_rig)
    else()
        target_link_libraries (${name} PRIVATE ${ARG_LIBS})
    endif()
endfunction()

foreach (folder low high)
    add_subdirectory (${folder})
endforeach()
""",
    "tests/support/Rig.h": '#pragma once\n\n#include "high/High.h"\n',
    "tests/support/Rig.cpp": '#include "support/Rig.h"\n',
    "tests/low/CMakeLists.txt": "zr4_add_tests (zr4_low_tests SOURCES LowTests.cpp LIBS zr4_low)\n",
    "tests/low/LowTests.cpp": '#include "low/Low.h"\n\n#include <gtest/gtest.h>\n',
    "tests/high/CMakeLists.txt": "zr4_add_tests (zr4_high_tests SOURCES HighTests.cpp LIBS zr4_low RIG)\n",
    "tests/high/HighTests.cpp": '#include "HighTestSupport.h"\n',
    "tests/high/HighTestSupport.h": '#pragma once\n\n#include "support/Rig.h"\n',
    "tools/CMakeLists.txt": "while (TRUE)\nendwhile()\n",
    "DEVELOPERS.md": """
| Floor (library) | Folders | What it holds | Links |
|---|---|---|---|
| `zr4_low` | `src/low/` | the ground | none |
| `zr4_high` | `src/high/` | what stands on it | `zr4_low` |
""",
}


def write_tree(root, changes):
    """The clean tree with changes: a text is added to the end of its file (made if new); (old, new) replaces."""
    files = dict(CLEAN_TREE)
    for path, change in changes.items():
        if isinstance(change, tuple):
            assert change[0] in files[path], path
            files[path] = files[path].replace(*change)
        else:
            files[path] = files.get(path, "") + change
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as file:
            file.write(text)


class FloorCheck(unittest.TestCase):
    def faults(self, changes):
        """The faults of the clean tree with changes; a path starting ../ is written beside the repository."""
        with tempfile.TemporaryDirectory() as folder:
            root = os.path.join(folder, "repo")
            write_tree(root, changes)
            includes, layout = check_floors.check(root)
            return layout + includes

    def test_clean_tree_passes(self):
        self.assertEqual(self.faults({}), [])

    def test_each_way_up_fails(self):
        cases = [
            (
                "a path up through ..",
                {"src/low/Low.cpp": '#include "../high/High.h"\n'},
                ["src/low/Low.cpp:4: ../high/High.h -> src/high/High.h (zr4_low may not include floor zr4_high)"],
            ),
            (
                "angle brackets along the include path",
                {"src/low/Low.cpp": "#include <high/High.h>\n"},
                ["src/low/Low.cpp:4: high/High.h -> src/high/High.h (zr4_low may not include floor zr4_high)"],
            ),
            (
                "a floor's own folder named before ..",
                {"src/low/Low.h": '#include "low/../high/High.h"\n'},
                ["src/low/Low.h:2: low/../high/High.h -> src/high/High.h (zr4_low may not include floor zr4_high)"],
            ),
            (
                "a folder no library holds",
                {"src/extra/Extra.h": "#pragma once\n", "src/low/Low.cpp": '#include "extra/Extra.h"\n'},
                [
                    "src/extra: no library of the CMake files holds this folder",
                    "src/low/Low.cpp:4: extra/Extra.h -> src/extra/Extra.h (no library holds src/extra)",
                ],
            ),
            (
                "test support that reaches above what the test's program links",
                {"tests/low/LowTests.cpp": '#include "support/Rig.h"\n'},
                [
                    "tests/support/Rig.h:3: high/High.h -> src/high/High.h (zr4_low_tests may not include floor "
                    "zr4_high; included through tests/low/LowTests.cpp:4)"
                ],
            ),
            (
                "a floor that includes the tests",
                {"src/low/Low.cpp": '#include "../../tests/support/Rig.h"\n'},
                [
                    "src/low/Low.cpp:4: ../../tests/support/Rig.h -> tests/support/Rig.h "
                    "(a floor may not include the tests)"
                ],
            ),
            (
                "past a folder the floor only passes on to what links it",
                {
                    "src/low/CMakeLists.txt": "target_include_directories (zr4_low INTERFACE "
                    "${CMAKE_CURRENT_SOURCE_DIR} PRIVATE ${CMAKE_SOURCE_DIR}/src/high)\n",
                    "src/low/High.h": "#pragma once\n",
                    "src/low/Low.cpp": "#include <High.h>\n",
                },
                ["src/low/Low.cpp:4: High.h -> src/high/High.h (zr4_low may not include floor zr4_high)"],
            ),
            (
                "along another target's include path, named by a generator expression",
                {
                    "src/high/CMakeLists.txt": "target_include_directories (zr4_high PRIVATE "
                    "${CMAKE_CURRENT_SOURCE_DIR})\n",
                    "src/low/CMakeLists.txt": "target_include_directories (zr4_low PRIVATE "
                    "$<TARGET_PROPERTY:zr4_high,INCLUDE_DIRECTORIES>)\n",
                    "src/low/Low.cpp": "#include <High.h>\n",
                },
                ["src/low/Low.cpp:4: High.h -> src/high/High.h (zr4_low may not include floor zr4_high)"],
            ),
            (
                "along a folder named in a file the CMake files include",
                {
                    "src/CMakeLists.txt": "include (${CMAKE_CURRENT_SOURCE_DIR}/../cmake/More.cmake)\n",
                    "cmake/More.cmake": "target_include_directories (zr4_low PRIVATE "
                    "${CMAKE_CURRENT_LIST_DIR}/../src/high)\n",
                    "src/low/Low.cpp": "#include <High.h>\n",
                },
                ["src/low/Low.cpp:4: High.h -> src/high/High.h (zr4_low may not include floor zr4_high)"],
            ),
        ]
        for what, changes, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.faults(changes), expected)

    def test_each_way_the_compiler_reads_an_include_is_judged(self):
        up = "src/low/Low.cpp:%d: ../high/High.h -> src/high/High.h (zr4_low may not include floor zr4_high)"
        cases = [
            (
                "a macro for the path",
                {"src/low/Low.cpp": '#define HIGH "../high/High.h"\n#include HIGH\n'},
                [
                    'src/low/Low.cpp:5: #include HIGH: not a path in "..." or <...>; the floor check cannot tell '
                    "which file it opens"
                ],
            ),
            ("lines joined before the path", {"src/low/Low.cpp": '#include \\\n"../high/High.h"\n'}, [up % 4]),
            ("lines joined inside the word", {"src/low/Low.cpp": '#inc\\\nlude "../high/High.h"\n'}, [up % 4]),
            ("after a comment on its line", {"src/low/Low.cpp": '/* why */ #include "../high/High.h"\n'}, [up % 4]),
            ("the digraph for #", {"src/low/Low.cpp": '%:include "../high/High.h"\n'}, [up % 4]),
            (
                "through a header elsewhere in the repository",
                {
                    "src/low/Low.cpp": '#include "../../third/Glue.h"\n',
                    "third/Glue.h": '#pragma once\n#include "high/High.h"\n',
                },
                [
                    "third/Glue.h:2: high/High.h -> src/high/High.h (zr4_low may not include floor zr4_high; "
                    "included through src/low/Low.cpp:4)"
                ],
            ),
            (
                "through a header outside the repository, on the include path",
                {
                    "src/low/CMakeLists.txt": "target_include_directories (zr4_low PRIVATE "
                    "${CMAKE_SOURCE_DIR}/../glue)\n",
                    "src/low/Low.cpp": "#include <Glue.h>\n",
                    "../glue/Glue.h": '#include "high/High.h"\n',
                },
                [
                    "../glue/Glue.h:1: high/High.h -> src/high/High.h (zr4_low may not include floor zr4_high; "
                    "included through src/low/Low.cpp:4)"
                ],
            ),
            (
                "a file that starts with a byte order mark",
                {"src/low/Low.cpp": ('#include "Low.h"', '\ufeff#include "../high/High.h"')},
                [up % 1],
            ),
            ("#import", {"src/low/Low.cpp": '#import "../high/High.h"\n'}, [up % 4]),
            (
                "after a literal whose suffix looks like a raw string's prefix",
                {"src/low/Low.cpp": 'auto odd = \'x\'u8R"(";\n#include "../high/High.h"\n'},
                [up % 5],
            ),
            (
                "#include_next",
                {"src/low/Low.cpp": "#include_next <high/High.h>\n"},
                [
                    "src/low/Low.cpp:4: #include_next searches on from the folder its file was found in; the floor "
                    "check cannot tell which file it opens"
                ],
            ),
            (
                "a group some build may compile",
                {"src/low/Low.cpp": '#if 0\n#elif defined (FIXTURE_OPTION)\n#include "../high/High.h"\n#endif\n'},
                [up % 6],
            ),
        ]
        for what, changes, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.faults(changes), expected)

    def test_what_the_compiler_does_not_read_as_an_include_passes(self):
        hidden = '#include HIGH\n#include "../high/High.h"\n'
        for what, text in [
            (
                "under #if 0, with a group inside",
                "#if 0\n#ifdef FIXTURE_OPTION\n#else\n" + hidden + "#endif\n#endif\n",
            ),
            ("after #if 1", "#if 1\n#elif FIXTURE_OPTION\n" + hidden + "#else\n" + hidden + "#endif\n"),
            ("in a string continued on the next line", 'const char* text = "\\\n#include HIGH";\n'),
            ("in a raw string", 'const char* text = R"x(\n)"\n' + hidden + ')x";\n'),
            ("in a comment", "/*\n" + hidden + "*/\n"),
            ("in a line comment continued on the next line", "// a note \\\n#include HIGH\n"),
            ("in a comment after a number and a quote", "int n = 1'000; char quote = '\"'; /*\n" + hidden + "*/\n"),
        ]:
            with self.subTest(what):
                self.assertEqual(self.faults({"src/low/Low.cpp": text}), [])

    def test_floors_that_disagree_with_themselves_fail(self):
        cases = [
            (
                "a folder whose sources sit in two libraries",
                {"src/high/CMakeLists.txt": "target_sources (zr4_low PRIVATE Both.cpp)\n", "src/high/Both.cpp": ""},
                [
                    "src/high: its sources sit in zr4_high and zr4_low; a folder sits on one floor",
                    "DEVELOPERS.md:4: zr4_low holds src/high, src/low, not src/low",
                ],
            ),
            (
                "a source no target compiles",
                {"src/low/Stray.cpp": ""},
                ["src/low/Stray.cpp: no target of the CMake files compiles it"],
            ),
            (
                "floors that link each other",
                {"src/low/CMakeLists.txt": "target_link_libraries (zr4_low PUBLIC zr4_high)\n"},
                [
                    "zr4_high links zr4_low, which links back to it; floors link down only",
                    "zr4_low links zr4_high, which links back to it; floors link down only",
                    "DEVELOPERS.md:4: zr4_low links the floors zr4_high, not none",
                ],
            ),
            (
                "DEVELOPERS.md naming other links",
                {"DEVELOPERS.md": ("| what stands on it | `zr4_low` |", "| what stands on it | none |")},
                ["DEVELOPERS.md:5: zr4_high links the floors zr4_low, not none"],
            ),
            (
                "DEVELOPERS.md naming other folders",
                {"DEVELOPERS.md": ("`src/high/`", "`src/top/`")},
                ["DEVELOPERS.md:5: zr4_high holds src/high, not src/top"],
            ),
            (
                "a floor DEVELOPERS.md does not list",
                {
                    "src/CMakeLists.txt": "zr4_add_floor (zr4_top zr4_high)\nadd_subdirectory (top)\n",
                    "src/top/CMakeLists.txt": "target_sources (zr4_top PRIVATE Top.cpp)\n",
                    "src/top/Top.cpp": '#include "high/High.h"\n',
                },
                ["DEVELOPERS.md: the floor table has no row for zr4_top"],
            ),
        ]
        for what, changes, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.faults(changes), expected)

    def test_cmake_that_puts_folders_on_an_include_path_unread_fails(self):
        high = "${CMAKE_SOURCE_DIR}/src/high"
        option = (
            "src/low/CMakeLists.txt:2: %s holds the compiler option %s, which the floor check cannot follow; name "
            "include folders with target_include_directories"
        )
        expression = (
            "src/low/CMakeLists.txt:2: %s holds a generator expression the floor check cannot read (it reads "
            "$<BUILD_INTERFACE:...>%s)"
        )
        either = " and $<TARGET_PROPERTY:target,INCLUDE_DIRECTORIES>"
        not_read = "src/low/CMakeLists.txt:2: %s, which the floor check does not read"
        written = "src/low/CMakeLists.txt:2: %s writes the header %s; the floor check reads no file the build makes"
        included = "src/low/Low.cpp:4: %s is written by the CMake files (src/low/CMakeLists.txt:2); the floor check "
        included += "cannot read it"
        cases = [
            (
                "-I in target_compile_options",
                "target_compile_options (zr4_low PRIVATE -I%s)\n" % high,
                {"src/low/Low.cpp": '#include "High.h"\n'},
                [option % ("target_compile_options", "-I")],
            ),
            (
                "a generator expression other than $<BUILD_INTERFACE:...> in target_include_directories",
                "target_include_directories (zr4_low PRIVATE $<$<CONFIG:Debug>:%s>)\n" % high,
                {"src/low/Low.cpp": '#include "High.h"\n'},
                [expression % ("target_include_directories", either)],
            ),
            (
                "set_property of INCLUDE_DIRECTORIES",
                "set_property (TARGET zr4_low APPEND PROPERTY INCLUDE_DIRECTORIES %s)\n" % high,
                {"src/low/Low.cpp": '#include "High.h"\n'},
                [not_read % "set_property names INCLUDE_DIRECTORIES"],
            ),
            (
                "target_precompile_headers",
                "target_precompile_headers (zr4_low PRIVATE %s/High.h)\n" % high,
                {},
                [not_read % "target_precompile_headers puts headers in front of each source"],
            ),
            (
                "-include",
                "add_compile_options (-include %s/High.h)\n" % high,
                {},
                [option % ("add_compile_options", "-include")],
            ),
            (
                "a header copied by configure_file into the build folder and included from there",
                "configure_file (%s/High.h copied/High.h COPYONLY)\n"
                "target_include_directories (zr4_low PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/copied)\n" % high,
                {"src/low/Low.cpp": '#include "High.h"\n'},
                [written % ("configure_file", "High.h"), included % "High.h"],
            ),
            (
                "any file the CMake files write, included",
                "configure_file (%s/High.h High.txt COPYONLY)\n"
                "target_include_directories (zr4_low PRIVATE ${CMAKE_CURRENT_BINARY_DIR})\n" % high,
                {"src/low/Low.cpp": '#include "High.txt"\n'},
                [included % "High.txt"],
            ),
            (
                "a header a custom command makes",
                "add_custom_command (OUTPUT Made.h COMMAND make-header Made.h VERBATIM)\n",
                {},
                [written % ("add_custom_command", "Made.h")],
            ),
            (
                "a header file() writes",
                'file (WRITE ${CMAKE_CURRENT_BINARY_DIR}/Made.h "#include <high/High.h>")\n',
                {},
                [written % ("file", "Made.h")],
            ),
            (
                "a folder file() copies",
                "file (COPY %s DESTINATION copied)\n" % high,
                {},
                [
                    "src/low/CMakeLists.txt:2: file copies or unpacks src/high, whose files the floor check cannot "
                    "follow"
                ],
            ),
            (
                "-isystem in CMAKE_CXX_FLAGS",
                'set (CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS} -Wall -isystem %s")\n' % high,
                {},
                [option % ("set", "-isystem")],
            ),
            (
                "-iquote in a source's compile options",
                "set_source_files_properties (Low.cpp PROPERTIES COMPILE_OPTIONS -iquote%s)\n" % high,
                {},
                [option % ("set_source_files_properties", "-iquote")],
            ),
            (
                "an include folder handed to the preprocessor",
                "add_compile_options (-Wp,-MD,deps.d,-I%s)\n" % high,
                {},
                [option % ("add_compile_options", "-Wp,-I")],
            ),
            (
                "options read from a file",
                "target_compile_options (zr4_low PRIVATE @${CMAKE_CURRENT_SOURCE_DIR}/flags.txt)\n",
                {},
                [option % ("target_compile_options", "@file")],
            ),
            (
                "a generator expression inside $<BUILD_INTERFACE:...>",
                "target_include_directories (zr4_low PRIVATE $<BUILD_INTERFACE:$<$<CONFIG:Debug>:%s>>)\n" % high,
                {},
                [expression % ("target_include_directories", either)],
            ),
            (
                "a generator expression in target_link_libraries",
                "target_link_libraries (zr4_low PRIVATE $<$<CONFIG:Debug>:zr4_high>)\n",
                {},
                [expression % ("target_link_libraries", "")],
            ),
            (
                "a floor's folders passed on through a property",
                "set_target_properties (zr4_low PROPERTIES INTERFACE_INCLUDE_DIRECTORIES %s)\n" % high,
                {},
                [not_read % "set_target_properties names INTERFACE_INCLUDE_DIRECTORIES"],
            ),
            (
                "each folder on its own include path",
                "set (CMAKE_INCLUDE_CURRENT_DIR ON)\n",
                {},
                [not_read % "set names CMAKE_INCLUDE_CURRENT_DIR"],
            ),
            (
                "links for the whole folder",
                "link_libraries (zr4_high)\n",
                {},
                [not_read % "link_libraries links every target of its folder"],
            ),
            (
                "a file set",
                "target_sources (zr4_low PUBLIC FILE_SET HEADERS BASE_DIRS %s FILES %s/High.h)\n" % (high, high),
                {},
                [
                    "src/low/CMakeLists.txt:2: target_sources adds a file set, whose folders the floor check does "
                    "not read"
                ],
            ),
            (
                "a command run by name",
                "cmake_language (CALL target_include_directories zr4_low PRIVATE %s)\n" % high,
                {},
                ["src/low/CMakeLists.txt:2: cmake_language CALL runs commands the floor check does not read"],
            ),
        ]
        for what, cmake, changes, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.faults(dict(changes, **{"src/low/CMakeLists.txt": cmake})), expected)

    def test_cmake_that_leaves_the_include_path_alone_or_is_read_passes(self):
        for what, changes in [
            (
                "warnings, sanitizers and definitions",
                {
                    "src/low/CMakeLists.txt": "target_compile_options (zr4_low PRIVATE -Wall -Wextra "
                    "-fsanitize=address,undefined -fno-omit-frame-pointer)\n"
                    "add_compile_options (-O2 -g -Wp,-D_FORTIFY_SOURCE=2)\n"
                    'string (APPEND CMAKE_CXX_FLAGS " -DNDEBUG")\n'
                    'target_compile_definitions (zr4_low PRIVATE FIXTURE_FOLDER="${CMAKE_SOURCE_DIR}/resources")\n'
                },
            ),
            (
                "a library that passes on its own include path, and $<BUILD_INTERFACE:...>",
                {
                    "src/CMakeLists.txt": "add_library (fixture_juce STATIC)\n"
                    "target_include_directories (fixture_juce INTERFACE "
                    "$<TARGET_PROPERTY:fixture_juce,INCLUDE_DIRECTORIES>)\n"
                    "target_link_libraries (zr4_low PUBLIC fixture_juce)\n",
                    "src/low/CMakeLists.txt": "target_include_directories (zr4_low PUBLIC "
                    "$<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>)\n",
                },
            ),
            (
                "files written that nothing includes, properties of our own, CMake's modules",
                {
                    "src/low/CMakeLists.txt": "configure_file (notes.txt.in notes.txt @ONLY)\n"
                    "add_custom_command (OUTPUT notes.pdf COMMAND make-pdf notes.txt notes.pdf VERBATIM)\n"
                    "set_target_properties (zr4_low PROPERTIES FIXTURE_NOTES notes.pdf)\n"
                    "get_target_property (notes zr4_low FIXTURE_NOTES)\n"
                    'file (CONFIGURE OUTPUT name.txt CONTENT "@FIXTURE_NAME@" @ONLY)\n',
                    "tests/CMakeLists.txt": "include (GoogleTest)\n",
                },
            ),
        ]:
            with self.subTest(what):
                self.assertEqual(self.faults(changes), [])

    def test_cmake_it_cannot_follow_stops_the_check(self):
        with self.assertRaisesRegex(check_floors.CMakeReadError, "cannot follow while"):
            self.faults({"src/low/CMakeLists.txt": "while (TRUE)\nendwhile()\n"})

    def test_prints_one_line_per_fault_and_a_count(self):
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_floors.py")
        for what, changes, status, last_line in [
            ("clean", {}, 0, "floors: every include points down"),
            (
                "a way up and a macro",
                {"src/low/Low.cpp": '#include "../high/High.h"\n#include HIGH\n'},
                1,
                "2 include(s) point up a floor or cannot be read; the floors are the libraries of src/CMakeLists.txt",
            ),
        ]:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write_tree(root, changes)
                run = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stdout)
                self.assertEqual(run.stdout.splitlines()[-1], last_line)


if __name__ == "__main__":
    unittest.main()
