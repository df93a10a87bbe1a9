#!/usr/bin/env python3
"""Fails when an #include points up a floor, or is one it cannot read.

The program is built in floors, one static library each; a floor links only the floors below it, so a file may
include its own floor and the floors its floor links (and theirs), never one above. The CMake files are the one
table of the floors, and this check reads them rather than keeping a copy:

- The targets come from the top-level CMakeLists.txt, src/CMakeLists.txt, tests/CMakeLists.txt, the folders they
  add and the files of the repository they include, read as CMake reads them with every option at its default
  (variables, functions such as zr4_add_floor and zr4_add_tests, if and foreach): which sources each library and
  program compiles (add_library, add_executable, target_sources), what it links (target_link_libraries, followed
  through PUBLIC and INTERFACE links as CMake passes usage on) and its include path (target_include_directories,
  its INTERFACE folders left to what links it, and include_directories). A generator expression there is read only as $<BUILD_INTERFACE:folder> (the folder) or
  $<TARGET_PROPERTY:target,INCLUDE_DIRECTORIES> (that target's include path, as read here); in
  target_link_libraries only as $<BUILD_INTERFACE:target>.
- Any other CMake that can put a folder on an include path, or a header in front of a source, is refused with
  its file and line, since the check could not follow it: an option that steers the compiler's search for headers
  in any command's arguments (-I, -isystem, -iquote, -idirafter, -include, -imacros and every other -i option,
  --include..., --sysroot, any of these through -Wp, and @file; in target_compile_options, add_compile_options,
  CMAKE_CXX_FLAGS, a COMPILE_OPTIONS property or wherever), any other generator expression in the commands above,
  a command that names a property or variable holding include folders, links or precompiled headers
  (INCLUDE_DIRECTORIES, INTERFACE_INCLUDE_DIRECTORIES, LINK_LIBRARIES, PRECOMPILE_HEADERS and their kin,
  CMAKE_INCLUDE_CURRENT_DIR, CMAKE_<LANG>_STANDARD_INCLUDE_DIRECTORIES), target_precompile_headers,
  link_libraries, a file set in target_sources, cmake_language's CALL, EVAL and DEFER, and a header (by its
  ending) or a folder that the CMake files write or copy (configure_file, file(), the outputs of
  add_custom_command and add_custom_target). An include that would find a file the CMake files write, whatever
  its ending, is refused too: the check runs before the build, so it cannot read it. The folders the top-level
  file adds besides src/ and tests/ (resources/, tools/, bench/, fuzz/, third_party/) are not read.
- A floor is a library that compiles sources under src/. It holds the folders of its sources, and every header
  there. A folder under src/ that no library holds, a folder whose sources sit in two libraries, a source that
  no target compiles, and floors that link each other round are refused.
- Each file is read as the preprocessor reads it: lines joined where a backslash ends one, comments and literals
  (raw strings too) skipped, %: read as #, a directive where # starts its line. A group the compiler surely skips
  (one whose condition is written as 0, as in #if 0, or one after a condition written as 1) is skipped; any other
  condition may hold in some build, so all its groups are read. #import is read as #include. An include whose
  operand is not a path in "..." or <...> (a macro), and #include_next, are refused: the check cannot tell which
  file they open.
- Each include is resolved as the compiler resolves it, in every program that compiles it: "..." from the
  including file's folder first, then (as <...>) along the target's include path, the path taken as spelt, so
  "model/../app/MainAppWindow.h" is src/app/MainAppWindow.h. The file found is judged by where it really is,
  however it was spelt, and read wherever it lies, in the repository or outside it. An include found on none of
  these folders (JUCE's, GoogleTest's and the system's headers, on folders the packages and the compiler add; the
  resources' header, made by resources/CMakeLists.txt) is outside the check.
- A file under src/ may include the floors its library reaches (a program's own source: what the program
  reaches); nothing under tests/.
- A test source may include what its program reaches. A header under tests/ (tests/support/UnitRig.h, a
  folder's test support) belongs to no floor: it is checked as part of each test source that includes it,
  however deep, against that source's program. So support/UnitRig.h in a test of the link floor reaches the
  engine only if that test's program links it.
- A header outside src/ and tests/ belongs to no floor either: it is checked as part of the file that includes
  it, against that file's floor or program.
- DEVELOPERS.md's floor table (under "Floor (library)") names the same libraries, folders and linked floors as
  the CMake files, or the check fails.

Usage: tools/check_floors.py [repository root]   (exit status 1 and one line per fault when any)
"""

import bisect
import os
import re
import sys

SOURCE_ENDINGS = (".h", ".hpp", ".c", ".cc", ".cpp", ".mm")
COMPILED_ENDINGS = (".c", ".cc", ".cpp", ".mm")

# Stands for the build folder, which the check runs before: nothing is found there, so an include that would find a
# file the CMake files write is refused.
BINARY_DIR = "/nonexistent-build-folder"

# Compiler options that steer where headers are found or put a file in front of each source: -I and every -i option
# (-isystem, -iquote, -idirafter, -include, -imacros, -isysroot...), --include..., --sysroot, any of them handed to
# the preprocessor through -Wp, and @file (options read from a file; not CMake's @ONLY, nor a @NAME@ that
# configure_file replaces). Found alone, in a string of flags, after a generator expression's colon or after =.
INCLUDE_OPTION = re.compile(
    r"(?<![^\s:;=>])(-I|-i[a-z]+|--include[a-z-]*|--sysroot|-Wp,(?:[^\s;>,]*,)*(?:-I|-i[a-z]+|--include|--sysroot)"
    r"|@(?!ONLY\b)(?![\w-]*@)[^\s;>]+)"
)
# The properties and variables that hold include folders, links or precompiled headers.
NAME_NOT_READ = re.compile(
    r"(INTERFACE_)?(SYSTEM_)?INCLUDE_DIRECTORIES|(INTERFACE_)?LINK_LIBRARIES\w*|(INTERFACE_)?PRECOMPILE_HEADERS\w*"
    r"|CMAKE_INCLUDE_CURRENT_DIR\w*|CMAKE_\w+_STANDARD_INCLUDE_DIRECTORIES"
)
# Another target's include path, which the check reads as it reads that target's.
TARGET_INCLUDE_PATH = re.compile(r"\$<TARGET_PROPERTY:([^$<>,:]+),INCLUDE_DIRECTORIES>")
HEADER_ENDINGS = (".h", ".hh", ".hpp", ".hxx", ".h++", ".inc", ".inl", ".ipp", ".tcc", ".tpp")


class CMakeReadError(Exception):
    pass


# ======================================================================================================================
# Reading the CMake files


class Argument:
    def __init__(self, text, kind):
        self.text = text
        self.kind = kind  # "quoted", "unquoted", "bracket" or "paren"


class Command:
    def __init__(self, name, args, path, line):
        self.name = name.lower()
        self.args = args
        self.path = path
        self.line = line

    def where(self):
        return "%s:%d" % (self.path, self.line)


def parse_cmake(text, path):
    """The command invocations of a CMake file, comments dropped, arguments not yet expanded."""
    commands = []
    i, line, n = 0, 1, len(text)

    def bracket(start):
        """(body start, body end, end) of a [[...]] or [=[...]=] bracket at start; None when there is none."""
        match = re.compile(r"\[(=*)\[").match(text, start)
        if not match:
            return None
        close = text.find("]" + match.group(1) + "]", match.end())
        if close < 0:
            raise CMakeReadError("%s:%d: unterminated bracket" % (path, line))
        return match.end(), close, close + len(match.group(1)) + 2

    def comment_end(start):
        found = bracket(start + 1)
        if found:
            return found[2]
        end = text.find("\n", start)
        return n if end < 0 else end

    while i < n:
        c = text[i]
        if c.isspace():
            line += c == "\n"
            i += 1
        elif c == "#":
            end = comment_end(i)
            line += text.count("\n", i, end)
            i = end
        elif c.isalpha() or c == "_":
            name = re.compile(r"[A-Za-z_][A-Za-z0-9_]*").match(text, i).group(0)
            start_line = line
            i += len(name)
            while i < n and text[i] in " \t":
                i += 1
            if i >= n or text[i] != "(":
                raise CMakeReadError("%s:%d: expected ( after %s" % (path, line, name))
            i += 1
            args, depth = [], 0
            while True:
                if i >= n:
                    raise CMakeReadError("%s:%d: unterminated %s" % (path, start_line, name))
                c = text[i]
                if c.isspace():
                    line += c == "\n"
                    i += 1
                elif c == "(":
                    depth += 1
                    args.append(Argument("(", "paren"))
                    i += 1
                elif c == ")":
                    i += 1
                    if depth == 0:
                        break
                    depth -= 1
                    args.append(Argument(")", "paren"))
                elif c == "#":
                    end = comment_end(i)
                    line += text.count("\n", i, end)
                    i = end
                elif c == '"':
                    j, value = i + 1, []
                    while j < n and text[j] != '"':
                        step = 2 if text[j] == "\\" else 1
                        if text[j : j + 2] != "\\\n":
                            value.append(text[j : j + step])
                        j += step
                    line += text.count("\n", i, j)
                    args.append(Argument(unescape("".join(value)), "quoted"))
                    i = j + 1
                elif c == "[" and bracket(i):
                    body, close, end = bracket(i)
                    args.append(Argument(text[body:close], "bracket"))
                    line += text.count("\n", i, end)
                    i = end
                else:
                    j = i
                    while j < n and not text[j].isspace() and text[j] not in '()#"':
                        j += 2 if text[j] == "\\" else 1
                    args.append(Argument(unescape(text[i:j]), "unquoted"))
                    i = j
            commands.append(Command(name, args, path, start_line))
        else:
            raise CMakeReadError("%s:%d: unexpected %r" % (path, line, c))
    return commands


def unescape(text):
    replaced = {"n": "\n", "t": "\t", "r": "\r", ";": "\\;"}
    return re.sub(r"\\(.)", lambda m: replaced.get(m.group(1), m.group(1)), text)


def structure(commands, path):
    """Nests the flat command list: if/elseif/else, foreach and function/macro bodies become blocks."""
    position = 0

    def block(ends):
        nonlocal position
        nodes = []
        while position < len(commands):
            command = commands[position]
            if command.name in ends:
                return nodes
            position += 1
            if command.name == "if":
                branches, otherwise = [(command, block({"elseif", "else", "endif"}))], None
                while True:
                    if position >= len(commands):
                        raise CMakeReadError("%s: if without endif" % command.where())
                    closing = commands[position]
                    position += 1
                    if closing.name == "endif":
                        break
                    if closing.name == "elseif":
                        branches.append((closing, block({"elseif", "else", "endif"})))
                    else:
                        otherwise = block({"endif"})
                nodes.append(("if", branches, otherwise or []))
            elif command.name in ("foreach", "function", "macro", "while"):
                end = "end" + command.name
                body = block({end})
                if position >= len(commands):
                    raise CMakeReadError("%s: %s without %s" % (command.where(), command.name, end))
                position += 1
                nodes.append((command.name, command, body))
            else:
                nodes.append(("command", command))
        if ends:
            raise CMakeReadError("%s: missing %s" % (path, " or ".join(sorted(ends))))
        return nodes

    return block(set())


class Scope:
    def __init__(self, parent=None):
        self.parent = parent
        self.variables = dict(parent.variables) if parent else {}


class Directory:
    def __init__(self, source_dir, binary_dir, include_dirs):
        self.source_dir = source_dir
        self.binary_dir = binary_dir
        self.include_dirs = list(include_dirs)


class TargetIncludePath:
    """An include path entry standing for another target's whole include path, looked up once all is read."""

    def __init__(self, name):
        self.name = name


class Target:
    def __init__(self, name, kind):
        self.name = name
        self.kind = kind  # "library", "executable" or "imported"
        self.directory = None
        self.sources = []
        self.links = []  # (keyword, name)
        self.include_dirs = []  # (keyword, folder or TargetIncludePath)


class Return(Exception):
    pass


FALSE_CONSTANTS = {"", "0", "OFF", "NO", "FALSE", "N", "IGNORE", "NOTFOUND"}
TRUE_CONSTANTS = {"1", "ON", "YES", "TRUE", "Y"}


class CMakeReader:
    """Runs the commands that declare targets, their sources, links and include paths; ignores the rest, but for
    what could put a folder on an include path or a header in front of a source in a way it does not read: that
    is refused (refusals), and the files the CMake files write are noted (written), so that no include finds one.

    Only src/ and tests/ (and what they add) are followed from the top-level file: the other folders declare
    generators and programs outside the floors, or patch JUCE's sources (third_party/). A construct it cannot
    follow (while, a condition it cannot evaluate) stops the check rather than guessing."""

    def __init__(self, root):
        self.root = root
        self.followed = [os.path.join(root, "src"), os.path.join(root, "tests")]
        self.targets = {}
        self.aliases = {}
        self.functions = {}
        self.cache = {}
        self.refusals = {}  # fault -> None, in the order found, each once
        self.written = {}  # a file the CMake files write -> where

    def refuse(self, command, why):
        self.refusals["%s: %s" % (command.where(), why)] = None

    def read(self):
        scope = Scope()
        scope.variables.update(
            {
                "CMAKE_SOURCE_DIR": self.root,
                "PROJECT_SOURCE_DIR": self.root,
                "CMAKE_BINARY_DIR": BINARY_DIR,
                "PROJECT_BINARY_DIR": BINARY_DIR,
            }
        )
        self.run_file(os.path.join(self.root, "CMakeLists.txt"), scope, Directory(self.root, BINARY_DIR, []))
        return self.targets

    def run_file(self, path, scope, directory):
        scope.variables["CMAKE_CURRENT_SOURCE_DIR"] = directory.source_dir
        scope.variables["CMAKE_CURRENT_BINARY_DIR"] = directory.binary_dir
        self.run_list(path, scope, directory)

    def run_list(self, path, scope, directory):
        """Runs one CMake file in the scope and folder given: a folder's CMakeLists.txt, or a file it includes."""
        with open(path, encoding="utf-8") as text:
            nodes = structure(parse_cmake(text.read(), os.path.relpath(path, self.root)), path)
        outer = scope.variables.get("CMAKE_CURRENT_LIST_DIR"), scope.variables.get("CMAKE_CURRENT_LIST_FILE")
        scope.variables["CMAKE_CURRENT_LIST_DIR"] = os.path.dirname(path)
        scope.variables["CMAKE_CURRENT_LIST_FILE"] = path
        try:
            self.run(nodes, scope, directory)
        except Return:
            pass
        for name, value in zip(("CMAKE_CURRENT_LIST_DIR", "CMAKE_CURRENT_LIST_FILE"), outer):
            if value is not None:
                scope.variables[name] = value

    # ------------------------------------------------------------------------------------------------------------------
    def lookup(self, scope, name):
        if name in scope.variables:
            return scope.variables[name]
        return self.cache.get(name, "")

    def expand_text(self, text, scope):
        reference = re.compile(r"\$\{([^${}]*)\}|\$ENV\{([^${}]*)\}")
        while True:
            match = reference.search(text)
            if not match:
                return text
            value = self.lookup(scope, match.group(1)) if match.group(1) is not None else ""
            text = text[: match.start()] + value + text[match.end() :]

    def expand(self, args, scope):
        """The arguments as a command sees them: unquoted ones split into list items."""
        values = []
        for arg in args:
            if arg.kind == "bracket":
                values.append(arg.text)
            elif arg.kind == "quoted":
                values.append(self.expand_text(arg.text, scope))
            else:
                values.extend(item for item in split_list(self.expand_text(arg.text, scope)) if item != "")
        return values

    # ------------------------------------------------------------------------------------------------------------------
    def run(self, nodes, scope, directory):
        for node in nodes:
            kind = node[0]
            if kind == "if":
                for command, body in node[1]:
                    if self.condition(command, scope):
                        self.run(body, scope, directory)
                        break
                else:
                    self.run(node[2], scope, directory)
            elif kind == "foreach":
                self.foreach(node[1], node[2], scope, directory)
            elif kind in ("function", "macro"):
                args = self.expand(node[1].args, scope)
                if not args:
                    raise CMakeReadError("%s: %s without a name" % (node[1].where(), kind))
                self.functions[args[0].lower()] = (kind, args[1:], node[2])
            elif kind == "while":
                raise CMakeReadError("%s: the floor check cannot follow while()" % node[1].where())
            else:
                self.command(node[1], scope, directory)

    def foreach(self, command, body, scope, directory):
        args = self.expand(command.args, scope)
        if not args:
            raise CMakeReadError("%s: foreach without a variable" % command.where())
        variable, rest = args[0], args[1:]
        if rest and rest[0] == "RANGE":
            numbers = [int(value) for value in rest[1:]]
            start, stop, step = (0, numbers[0], 1) if len(numbers) == 1 else (numbers + [1])[:3]
            items = [str(value) for value in range(start, stop + 1, step)]
        elif rest and rest[0] == "IN":
            items, mode = [], None
            for value in rest[1:]:
                if value in ("LISTS", "ITEMS"):
                    mode = value
                elif mode == "LISTS":
                    items.extend(split_list(self.lookup(scope, value)))
                else:
                    items.append(value)
        else:
            items = rest
        for item in items:
            scope.variables[variable] = item
            self.run(body, scope, directory)

    def command(self, command, scope, directory):
        name = command.name
        args = self.expand(command.args, scope)
        self.refuse_unread(command, args, directory)
        if name in self.functions:
            self.call(command, scope, directory)
            return
        handler = getattr(self, "do_" + name, None)
        if handler:
            handler(command, args, scope, directory)

    def refuse_unread(self, command, args, directory):
        """Refuses what in any command could put a folder on an include path, or a header in front of a source,
        unseen by the rest of the reader; notes the files the command writes."""
        for value in args:
            for match in INCLUDE_OPTION.finditer(value):
                option = match.group(1)
                if option.startswith("@"):
                    option = "@file"
                elif option.startswith("-Wp,"):
                    option = "-Wp," + re.search(r"[^,]*$", option).group(0)
                self.refuse(
                    command,
                    "%s holds the compiler option %s, which the floor check cannot follow; name include folders "
                    "with target_include_directories" % (command.name, option),
                )
            if NAME_NOT_READ.fullmatch(value):
                self.refuse(command, "%s names %s, which the floor check does not read" % (command.name, value))
        unread = {
            "target_precompile_headers": "puts headers in front of each source",
            "link_libraries": "links every target of its folder",
        }
        if command.name in unread:
            self.refuse(command, "%s %s, which the floor check does not read" % (command.name, unread[command.name]))
        elif command.name == "target_sources" and "FILE_SET" in args:
            self.refuse(command, "target_sources adds a file set, whose folders the floor check does not read")
        elif command.name == "cmake_language" and args[:1] in (["CALL"], ["EVAL"], ["DEFER"]):
            self.refuse(command, "cmake_language %s runs commands the floor check does not read" % args[0])
        for path, is_folder in self.outputs(command.name, args, directory):
            if is_folder:
                self.refuse(
                    command,
                    "%s copies or unpacks %s, whose files the floor check cannot follow"
                    % (command.name, path if path is not None else "an archive"),
                )
                continue
            self.written.setdefault(path, command.where())
            if path.lower().endswith(HEADER_ENDINGS):
                self.refuse(
                    command,
                    "%s writes the header %s; the floor check reads no file the build makes"
                    % (command.name, os.path.basename(path)),
                )

    def outputs(self, name, args, directory):
        """The files a command writes: (path, False); (folder or None, True) for a folder's or an archive's files."""

        def at(value, base):
            return os.path.normpath(os.path.join(base, value))

        def after(keyword, stops):
            found, taking = [], False
            for value in args:
                if value == keyword:
                    taking = True
                elif value in stops:
                    taking = False
                elif taking:
                    found.append(value)
            return found

        source, binary = directory.source_dir, directory.binary_dir
        if name == "configure_file" and len(args) >= 2:
            output = at(args[1], binary)
            if args[1].endswith("/") or os.path.isdir(output):
                output = os.path.join(output, os.path.basename(args[0]))
            return [(output, False)]
        if name in ("add_custom_command", "add_custom_target"):
            stops = set(CUSTOM_COMMAND_KEYWORDS)
            return [(at(value, binary), False) for value in after("OUTPUT", stops) + after("BYPRODUCTS", stops)]
        if name != "file" or len(args) < 2:
            return []
        mode = args[0]
        if mode in ("WRITE", "APPEND"):
            return [(at(args[1], source), False)]
        if mode in ("TOUCH", "TOUCH_NOCREATE"):
            return [(at(value, source), False) for value in args[1:]]
        if mode in ("GENERATE", "CONFIGURE"):
            return [(at(value, binary), False) for value in after("OUTPUT", {"INPUT", "CONTENT", "CONDITION"})[:1]]
        if mode in ("COPY_FILE", "RENAME", "CREATE_LINK", "DOWNLOAD") and len(args) >= 3:
            return [(at(args[2], source), False)]
        if mode == "ARCHIVE_EXTRACT":
            return [(None, True)]
        if mode in ("COPY", "INSTALL") and "DESTINATION" in args:
            end = args.index("DESTINATION")
            destination = at(args[end + 1] if end + 1 < len(args) else "", binary)
            found = []
            for value in args[1:end]:
                path = at(value, source)
                if value.endswith("/") or os.path.isdir(path):
                    found.append((os.path.relpath(path, self.root).replace(os.sep, "/"), True))
                else:
                    found.append((os.path.join(destination, os.path.basename(path)), False))
            return found
        return []

    def call(self, command, scope, directory):
        kind, params, body = self.functions[command.name]
        args = self.expand(command.args, scope)
        inner = Scope(scope) if kind == "function" else scope
        for index, param in enumerate(params):
            inner.variables[param] = args[index] if index < len(args) else ""
        inner.variables["ARGN"] = ";".join(args[len(params) :])
        inner.variables["ARGV"] = ";".join(args)
        inner.variables["ARGC"] = str(len(args))
        for index, value in enumerate(args):
            inner.variables["ARGV%d" % index] = value
        try:
            self.run(body, inner, directory)
        except Return:
            pass

    # ------------------------------------------------------------------------------------------------------------------
    # if (): constants, variables, NOT / AND / OR, parentheses, DEFINED, EXISTS, STREQUAL, EQUAL, MATCHES.
    def condition(self, command, scope):
        tokens = []
        for arg in command.args:
            if arg.kind == "unquoted":
                tokens.extend((item, False) for item in split_list(self.expand_text(arg.text, scope)) if item != "")
            else:
                tokens.append((self.expand_text(arg.text, scope), arg.kind != "paren"))
        position = 0

        def fail(why):
            raise CMakeReadError("%s: the floor check cannot evaluate this condition (%s)" % (command.where(), why))

        def peek():
            return tokens[position] if position < len(tokens) else (None, False)

        def take():
            nonlocal position
            if position >= len(tokens):
                fail("it ends too soon")
            position += 1
            return tokens[position - 1]

        def value_of(token):
            text, quoted = token
            if quoted:
                return text
            return self.lookup(scope, text) if self.defined(scope, text) else text

        def constant(text):
            """True or False for a constant; None for a name."""
            upper = text.upper()
            if upper in TRUE_CONSTANTS or upper in FALSE_CONSTANTS or upper.endswith("-NOTFOUND"):
                return upper in TRUE_CONSTANTS
            try:
                return float(text) != 0
            except ValueError:
                return None

        def truth(token):
            text, quoted = token
            if constant(text) is not None:
                return constant(text)
            if quoted or not self.defined(scope, text):
                return False
            return constant(self.lookup(scope, text)) is not False

        def primary():
            text, quoted = peek()
            if text == "(" and not quoted:
                take()
                result = either()
                if take()[0] != ")":
                    fail("unbalanced parentheses")
                return result
            if not quoted and text in ("DEFINED", "EXISTS"):
                take()
                subject = take()[0]
                return self.defined(scope, subject) if text == "DEFINED" else os.path.exists(subject)
            left = take()
            operator, operator_quoted = peek()
            if operator is None or operator_quoted or operator in ("AND", "OR", ")"):
                return truth(left)
            take()
            right = take()
            if operator == "STREQUAL":
                return value_of(left) == value_of(right)
            if operator == "EQUAL":
                try:
                    return float(value_of(left)) == float(value_of(right))
                except ValueError:
                    return False
            if operator == "MATCHES":
                return re.search(value_of(right), value_of(left)) is not None
            fail("operator %s" % operator)

        def negation():
            if peek() == ("NOT", False):
                take()
                return not negation()
            return primary()

        def both():
            result = negation()
            while peek() == ("AND", False):
                take()
                result = negation() and result
            return result

        def either():
            result = both()
            while peek() == ("OR", False):
                take()
                result = both() or result
            return result

        result = either()
        if position != len(tokens):
            fail("unexpected %s" % tokens[position][0])
        return result

    def defined(self, scope, name):
        return name in scope.variables or name in self.cache

    # ------------------------------------------------------------------------------------------------------------------
    def do_set(self, command, args, scope, directory):
        if not args:
            return
        name, values = args[0], args[1:]
        if "CACHE" in values:
            values = values[: values.index("CACHE")]
            if name not in self.cache or "FORCE" in args:
                self.cache[name] = ";".join(values)
            return
        if values and values[-1] == "PARENT_SCOPE":
            if scope.parent is not None:
                scope.parent.variables[name] = ";".join(values[:-1])
            return
        scope.variables[name] = ";".join(values)

    def do_unset(self, command, args, scope, directory):
        if args:
            scope.variables.pop(args[0], None)

    def do_option(self, command, args, scope, directory):
        if args and args[0] not in self.cache:
            self.cache[args[0]] = args[2] if len(args) > 2 else "OFF"

    def do_list(self, command, args, scope, directory):
        if len(args) >= 2 and args[0] == "APPEND":
            items = split_list(self.lookup(scope, args[1])) + args[2:]
            scope.variables[args[1]] = ";".join(item for item in items if item != "")

    def do_return(self, command, args, scope, directory):
        raise Return()

    def do_cmake_parse_arguments(self, command, args, scope, directory):
        if len(args) < 4 or args[0] == "PARSE_ARGV":
            raise CMakeReadError("%s: the floor check reads cmake_parse_arguments (prefix ...) only" % command.where())
        prefix = args[0]
        options, singles, multis = ([item for item in split_list(value) if item] for value in args[1:4])
        given = []
        for value in args[4:]:
            given.extend(split_list(value))
        keywords = set(options) | set(singles) | set(multis)
        result = {name: "FALSE" for name in options}
        current, unparsed = None, []
        for value in given:
            if value in options:
                result[value], current = "TRUE", None
            elif value in singles or value in multis:
                current = value
                result.setdefault(value, "")
            elif current in singles:
                result[current], current = value, None
            elif current in multis:
                result[current] = ";".join(filter(None, [result[current], value]))
            else:
                unparsed.append(value)
        for name in keywords:
            scope.variables.pop(prefix + "_" + name, None)
        for name, value in result.items():
            scope.variables[prefix + "_" + name] = value
        scope.variables[prefix + "_UNPARSED_ARGUMENTS"] = ";".join(unparsed)

    def do_add_subdirectory(self, command, args, scope, directory):
        if not args:
            return
        folder = os.path.normpath(os.path.join(directory.source_dir, args[0]))
        if not any(folder == top or folder.startswith(top + os.sep) for top in self.followed):
            return
        binary = os.path.normpath(os.path.join(directory.binary_dir, args[1] if len(args) > 1 else args[0]))
        self.run_file(
            os.path.join(folder, "CMakeLists.txt"), Scope(scope), Directory(folder, binary, directory.include_dirs)
        )

    def do_include(self, command, args, scope, directory):
        """Runs a file of the repository where it is included; CMake's own modules (GoogleTest) lie outside."""
        if not args:
            return
        name = args[0]
        if "/" in name or name.endswith(".cmake"):
            candidates = [os.path.join(directory.source_dir, name)]
        else:
            folders = split_list(self.lookup(scope, "CMAKE_MODULE_PATH"))
            candidates = [os.path.join(directory.source_dir, folder, name + ".cmake") for folder in folders if folder]
        for path in candidates:
            path = os.path.normpath(path)
            if os.path.isfile(path) and path.startswith(self.root + os.sep):
                self.run_list(path, scope, directory)
                return

    def do_include_directories(self, command, args, scope, directory):
        """Adds to the folder's targets made so far and after, and to the folders it adds after."""
        folders = [self.include_folder(command, v, directory) for v in args if v not in ("AFTER", "BEFORE", "SYSTEM")]
        folders = [folder for folder in folders if folder]
        before = "BEFORE" in args
        directory.include_dirs = folders + directory.include_dirs if before else directory.include_dirs + folders
        for target in self.targets.values():
            if target.directory is directory:
                added = [("PRIVATE", folder) for folder in folders]
                target.include_dirs = added + target.include_dirs if before else target.include_dirs + added

    # ------------------------------------------------------------------------------------------------------------------
    def create(self, name, kind, directory):
        target = Target(name, kind)
        target.directory = directory
        target.include_dirs = [("PRIVATE", folder) for folder in directory.include_dirs]
        self.targets[name] = target
        return target

    def do_add_library(self, command, args, scope, directory):
        if not args:
            return
        if "ALIAS" in args[1:2]:
            self.aliases[args[0]] = args[2]
            return
        if "IMPORTED" in args:
            self.create(args[0], "imported", directory)
            return
        target = self.create(args[0], "library", directory)
        kinds = ("STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE", "EXCLUDE_FROM_ALL")
        self.add_sources(target, [value for value in args[1:] if value not in kinds], directory)

    def do_add_executable(self, command, args, scope, directory):
        if not args:
            return
        if "IMPORTED" in args or "ALIAS" in args[1:2]:
            return
        target = self.create(args[0], "executable", directory)
        kinds = ("WIN32", "MACOSX_BUNDLE", "EXCLUDE_FROM_ALL")
        self.add_sources(target, [value for value in args[1:] if value not in kinds], directory)

    def do_juce_add_gui_app(self, command, args, scope, directory):
        if args:
            self.create(args[0], "executable", directory)

    do_juce_add_console_app = do_juce_add_gui_app

    def target(self, command, name):
        name = self.aliases.get(name, name)
        if name not in self.targets:
            raise CMakeReadError("%s: %s is not a target the floor check has read" % (command.where(), name))
        return self.targets[name]

    def do_target_sources(self, command, args, scope, directory):
        if args and "FILE_SET" not in args:  # a file set is refused
            target = self.target(command, args[0])
            self.add_sources(target, [v for v in args[1:] if v not in ("PRIVATE", "PUBLIC", "INTERFACE")], directory)

    def add_sources(self, target, values, directory):
        for value in values:
            path = self.path(value, directory)
            if path:
                target.sources.append(path)

    def do_target_link_libraries(self, command, args, scope, directory):
        if not args:
            return
        target = self.target(command, args[0])
        keyword = "PUBLIC"
        keywords = {"PRIVATE": "PRIVATE", "LINK_PRIVATE": "PRIVATE", "PUBLIC": "PUBLIC", "LINK_PUBLIC": "PUBLIC"}
        keywords.update({"INTERFACE": "INTERFACE", "LINK_INTERFACE_LIBRARIES": "INTERFACE"})
        for value in args[1:]:
            if value in keywords:
                keyword = keywords[value]
            elif value in ("debug", "optimized", "general") or value.startswith("-"):
                continue
            else:
                linked = build_interface(value)
                if linked is None or "$<" in linked:
                    self.refuse(
                        command,
                        "target_link_libraries holds a generator expression the floor check cannot read (it reads "
                        "$<BUILD_INTERFACE:...>)",
                    )
                elif linked:
                    target.links.append((keyword, linked))

    def do_target_include_directories(self, command, args, scope, directory):
        if not args:
            return
        target = self.target(command, args[0])
        keyword, added = "PRIVATE", []
        for value in args[1:]:
            if value in ("PRIVATE", "PUBLIC", "INTERFACE"):
                keyword = value
            elif value not in ("SYSTEM", "AFTER", "BEFORE"):
                folder = self.include_folder(command, value, directory)
                if folder:
                    added.append((keyword, folder))
        target.include_dirs = added + target.include_dirs if "BEFORE" in args else target.include_dirs + added

    def include_folder(self, command, value, directory):
        """A folder named for an include path, or another target's include path; None, refused, for a generator
        expression the check cannot read."""
        match = TARGET_INCLUDE_PATH.fullmatch(value)
        if match:
            return TargetIncludePath(self.aliases.get(match.group(1), match.group(1)))
        folder = build_interface(value)
        if folder is None or "$<" in folder:
            self.refuse(
                command,
                "%s holds a generator expression the floor check cannot read (it reads $<BUILD_INTERFACE:...> and "
                "$<TARGET_PROPERTY:target,INCLUDE_DIRECTORIES>)" % command.name,
            )
            return None
        return os.path.normpath(os.path.join(directory.source_dir, folder)) if folder else None

    def path(self, value, directory):
        """An absolute path for a file or folder named in a CMake file; None for a generator expression."""
        value = build_interface(value)
        if not value:
            return None
        return os.path.normpath(os.path.join(directory.source_dir, value))


# The keywords of add_custom_command and add_custom_target, which end a list of outputs.
CUSTOM_COMMAND_KEYWORDS = (
    "OUTPUT APPEND BYPRODUCTS CODEGEN COMMAND COMMAND_EXPAND_LISTS COMMENT DEPENDS DEPENDS_EXPLICIT_ONLY DEPFILE "
    "IMPLICIT_DEPENDS JOB_POOL JOB_SERVER_AWARE MAIN_DEPENDENCY POST_BUILD PRE_BUILD PRE_LINK SOURCES TARGET "
    "USES_TERMINAL VERBATIM WORKING_DIRECTORY ALL"
).split()


def split_list(value):
    return [item.replace("\\;", ";") for item in re.split(r"(?<!\\);", value)]


def build_interface(value):
    """What a generator expression gives while building: $<BUILD_INTERFACE:x> is x; any other is left out."""
    match = re.fullmatch(r"\$<BUILD_INTERFACE:(.*)>", value)
    if match:
        return match.group(1)
    return None if "$<" in value else value


# ======================================================================================================================
# The floors


class Floors:
    def __init__(self, root, targets):
        self.root = root
        self.targets = targets
        self.faults = []
        self.src = os.path.join(root, "src")
        self.tests = os.path.join(root, "tests")
        self.compiled_by = {}  # source -> [target]
        for target in targets.values():
            for source in target.sources:
                self.compiled_by.setdefault(source, []).append(target.name)
        self.owner_of_folder = {}
        self.folders_of = {}
        self.disputed = set()
        self.hold_folders()
        self.usage_cache = {}
        self.reach_cache = {}

    def relative(self, path):
        return os.path.relpath(path, self.root).replace(os.sep, "/")

    def hold_folders(self):
        holders = {}
        for target in self.targets.values():
            if target.kind != "library":
                continue
            for source in target.sources:
                if under(source, self.src) and source.endswith(SOURCE_ENDINGS):
                    holders.setdefault(os.path.dirname(source), set()).add(target.name)
        for folder, names in sorted(holders.items()):
            for name in names:
                self.folders_of.setdefault(name, []).append(folder)
            if len(names) > 1:
                self.disputed.add(folder)
                self.faults.append(
                    "%s: its sources sit in %s; a folder sits on one floor"
                    % (self.relative(folder), " and ".join(sorted(names)))
                )
            else:
                self.owner_of_folder[folder] = next(iter(names))
        for folder, _, files in sorted(os.walk(self.src)):
            ours = sorted(name for name in files if name.endswith(SOURCE_ENDINGS))
            if ours and folder not in holders:
                self.faults.append("%s: no library of the CMake files holds this folder" % self.relative(folder))
        for top in (self.src, self.tests):
            for folder, _, files in sorted(os.walk(top)):
                for name in sorted(files):
                    path = os.path.join(folder, name)
                    if name.endswith(COMPILED_ENDINGS) and path not in self.compiled_by:
                        self.faults.append("%s: no target of the CMake files compiles it" % self.relative(path))

    def floor_names(self):
        return sorted(self.folders_of)

    def links_of(self, name):
        target = self.targets.get(name)
        return target.links if target else []

    def usage(self, name):
        """A linked target and what it passes on to whoever links it (its PUBLIC and INTERFACE links)."""
        if name not in self.usage_cache:
            self.usage_cache[name] = {name}
            result = {name}
            for keyword, linked in self.links_of(name):
                if keyword != "PRIVATE":
                    result |= self.usage(linked)
            self.usage_cache[name] = result
        return self.usage_cache[name]

    def reach(self, name):
        """A target and every target whose headers it may include: what it links, and what they pass on."""
        if name not in self.reach_cache:
            result = {name}
            for _, linked in self.links_of(name):
                result |= self.usage(linked)
            self.reach_cache[name] = result
        return self.reach_cache[name]

    def include_path(self, name, within=()):
        """The folders a target's compiler searches, in order: its own (not those it only passes on), then those its
        links pass on; where an entry names another target's include path, that path (one that names itself, as
        zr4_juce's passes its own on to whoever links it, adds nothing more). within: the targets whose paths are
        being looked up."""
        folders = []
        target = self.targets.get(name)
        if target and name not in within:
            within += (name,)
            entries = [folder for keyword, folder in target.include_dirs if keyword != "INTERFACE"]
            for _, linked in target.links:
                for used in sorted(self.usage(linked)):
                    other = self.targets.get(used)
                    if other:
                        entries += [folder for keyword, folder in other.include_dirs if keyword != "PRIVATE"]
            for entry in entries:
                if isinstance(entry, TargetIncludePath):
                    folders += self.include_path(entry.name, within)
                else:
                    folders.append(entry)
        return list(dict.fromkeys(folders))

    def floor_of(self, path):
        return self.owner_of_folder.get(os.path.dirname(path))

    def check_loops(self):
        for name in self.floor_names():
            for _, linked in self.links_of(name):
                if linked != name and linked in self.folders_of and name in self.reach(linked):
                    self.faults.append("%s links %s, which links back to it; floors link down only" % (name, linked))


def under(path, folder):
    return path.startswith(folder + os.sep)


# ======================================================================================================================
# Reading a source as the preprocessor does

# A backslash at a line's end joins the two lines before anything else is read (the compilers allow blanks between
# them, with a warning).
SPLICE = re.compile(r"\\[ \t\f\v]*\n")
BLANKS = re.compile(r"[ \t\f\v]*")
# Where reading stops: what can hide text from the preprocessor (a comment, a literal) or start a directive. An
# encoding prefix matters to a raw string only, and only as a whole word: xR"(a)" is a name and a plain string.
STOP = re.compile(r"""//|/\*|(?<!\w)(?:u8|u|U|L)?R"|["']|%:%:|\#\#|%:|\#""")
STOP_IN_DIRECTIVE = re.compile(r"""//|/\*|(?<!\w)(?:u8|u|U|L)?R"|["']|\n""")
# A string or character literal ends at its quote, with the suffix of a user-defined literal ('"'u8R"(" is a
# character with the suffix u8R, then a plain string), or, unterminated, at the line's end.
LITERAL = {
    '"': re.compile(r'"[^"\\\n]*(?:\\.[^"\\\n]*)*(?:"(?:[^\W\d]\w*)?)?'),
    "'": re.compile(r"'[^'\\\n]*(?:\\.[^'\\\n]*)*(?:'(?:[^\W\d]\w*)?)?"),
}
RAW_OPENING = re.compile(r'"([^ ()\\\t\v\f\n]{0,16})\(')
# How a run of letters, digits, dots and signs splits: 1'000 is one number, so its ' opens no character literal.
WORDS = re.compile(r"\.?\d(?:[eEpP][+-]|'\w|[\w.])*|[^\W\d]\w*|.", re.S)
HEADER_NAME = re.compile(r'"([^"\n]*)"|<([^>\n]*)>')
NAME = re.compile(r"[^\W\d]\w*")
# The only conditions read: a number, as #if 0 and #if 1 are written; any other may hold in some build.
NUMBER_CONDITION = re.compile(r"\s*(?:0[xX]([0-9a-fA-F']+)|0[bB]([01']+)|(\d[\d']*))[uUlLzZ]*\s*")


class SourceText:
    """A file's text with its lines spliced, and the way back to the lines as written."""

    def __init__(self, written):
        self.written = written
        self.text = SPLICE.sub("", written)
        self.marks, self.written_marks, self.removed = [], [], []  # where each splice was, in both texts
        removed = 0
        for match in SPLICE.finditer(written):
            self.marks.append(match.start() - removed)
            removed += match.end() - match.start()
            self.written_marks.append(match.end())
            self.removed.append(removed)
        self.line_ends = [match.start() for match in re.finditer("\n", written)]

    def written_index(self, index):
        splice = bisect.bisect_right(self.marks, index) - 1
        return index + (self.removed[splice] if splice >= 0 else 0)

    def spliced_index(self, written_index):
        splice = bisect.bisect_right(self.written_marks, written_index) - 1
        return written_index - (self.removed[splice] if splice >= 0 else 0)

    def line(self, index):
        return bisect.bisect_left(self.line_ends, self.written_index(index)) + 1


def skip_token(source, match, lower):
    """(where the token found at match ends, whether it is a comment); lower: where the text before it began."""
    text, token, start = source.text, match.group(), match.start()
    if token == "//":
        end = text.find("\n", start)
        return (len(text) if end < 0 else end), True
    if token == "/*":
        end = text.find("*/", start + 2)
        return (len(text) if end < 0 else end + 2), True
    if token.endswith('R"'):
        # Inside a raw string the lines are as written: a backslash before a line's end joins nothing there.
        written = source.written
        opening = RAW_OPENING.match(written, source.written_index(match.end() - 1))
        if opening:
            close = written.find(")" + opening.group(1) + '"', opening.end())
            if close < 0:
                return len(source.text), False
            end = source.spliced_index(close + len(opening.group(1)) + 2)
            suffix = NAME.match(source.text, end)
            return (suffix.end() if suffix else end), False
        start = match.end() - 1
        token = '"'
    if token == "'" and separates_digits(text, start, lower):
        return start + 1, False
    if token in LITERAL:
        return LITERAL[token].match(text, start).end(), False
    return match.end(), False


def separates_digits(text, at, lower):
    """Whether the ' at at is a digit separator (1'000), found by splitting the words before it from lower on."""
    begin = at
    while begin > lower and (text[begin - 1].isalnum() or text[begin - 1] in "_.'+-"):
        begin -= 1
    for word in WORDS.finditer(text, begin):
        if word.end() > at:
            return word.start() < at and (word.group()[0].isdigit() or word.group()[0] == ".")
    return False


def skip_blanks(text, at):
    """Past the blanks and comments from at, within the line."""
    while True:
        at = BLANKS.match(text, at).end()
        if text.startswith("/*", at):
            end = text.find("*/", at + 2)
            at = len(text) if end < 0 else end + 2
        elif text.startswith("//", at):
            end = text.find("\n", at)
            return len(text) if end < 0 else end
        else:
            return at


def rest_of_line(source, at):
    """(where a directive's line ends, its text from at with each comment as one blank)."""
    text, pieces = source.text, []
    while True:
        match = STOP_IN_DIRECTIVE.search(text, at)
        if not match:
            pieces.append(text[at:])
            return len(text), "".join(pieces)
        pieces.append(text[at : match.start()])
        if match.group() == "\n":
            return match.start(), "".join(pieces)
        end, comment = skip_token(source, match, at)
        pieces.append(" " if comment else text[match.start() : end])
        at = end


def known_condition(condition):
    """True or False for a condition written as a number, None for any other."""
    match = NUMBER_CONDITION.fullmatch(condition)
    if not match:
        return None
    digits = next(group for group in match.groups() if group is not None)
    return any(digit not in "0'" for digit in digits)


def read_includes(written):
    """The includes of a source as the preprocessor reads it: ([(line, quoted, path)], [(line, why it is refused)]).

    Lines are spliced, comments and literals (raw ones too) skipped and %: read as #; a directive is a # that
    starts its line. An include whose operand is not a path in "..." or <...> (a macro), or that searches the way
    #include_next does, is refused: the check cannot tell which file it opens. A group under a condition written as
    0, or after one written as 1, is skipped as the compiler skips it; any other condition may hold in some build,
    so each of its groups is read.
    """
    source = SourceText(written)
    text = source.text
    includes, refusals = [], []
    groups = []  # per open #if: [whether it sits in a group that is read, whether one of its branches surely ran]
    live = True
    position, clean = 0, True  # clean: nothing but blanks and comments since the line began
    while True:
        match = STOP.search(text, position)
        start = match.start() if match else len(text)
        line_start = text.rfind("\n", position, start)
        if line_start >= 0:
            clean = BLANKS.fullmatch(text, line_start + 1, start) is not None
        else:
            clean = clean and BLANKS.fullmatch(text, position, start) is not None
        if not match:
            return includes, refusals
        if match.group() not in ("#", "%:") or not clean:
            position, comment = skip_token(source, match, position)
            clean = clean and comment
            continue
        # A directive: its name, then the rest of its line.
        at = skip_blanks(text, match.end())
        name = NAME.match(text, at)
        name, at = (name.group(), name.end()) if name else ("", at)
        if live and name in ("include", "import", "include_next"):
            header = HEADER_NAME.match(text, skip_blanks(text, at))
            line = source.line(match.start())
            if name == "include_next":
                refusals.append((line, "#include_next searches on from the folder its file was found in"))
            elif header:
                quoted = header.group(1) is not None
                includes.append((line, quoted, header.group(1) if quoted else header.group(2)))
            else:
                operand = " ".join(rest_of_line(source, at)[1].split())
                refusals.append((line, '#%s %s: not a path in "..." or <...>' % (name, operand)))
        position, condition = rest_of_line(source, at)
        if name in ("if", "ifdef", "ifndef"):
            value = known_condition(condition) if name == "if" else None
            groups.append([live, value is True])
            live = live and value is not False
        elif name in ("elif", "elifdef", "elifndef") and groups:
            value = known_condition(condition) if name == "elif" else None
            live = groups[-1][0] and not groups[-1][1] and value is not False
            groups[-1][1] = groups[-1][1] or value is True
        elif name == "else" and groups:
            live = groups[-1][0] and not groups[-1][1]
            groups[-1][1] = True
        elif name == "endif" and groups:
            live = groups.pop()[0]


# ======================================================================================================================
# The includes


class Rules:
    """What a file's includes may reach: a floor's or a program's name, the targets it reaches, and the file whose
    rules they are (None for a program's, which a header under tests/ follows)."""

    def __init__(self, name, allowed, home):
        self.name = name
        self.allowed = allowed
        self.home = home


class IncludeCheck:
    def __init__(self, floors, written):
        self.floors = floors
        self.written = written  # the files the CMake files write -> where
        self.faults = {}
        self.seen = set()
        self.includes = {}
        self.files = {}

    def includes_of(self, path):
        """A file's includes, read once; those it cannot read become faults then."""
        if path not in self.includes:
            with open(path, encoding="utf-8-sig", errors="replace") as text:
                self.includes[path], refusals = read_includes(text.read())
            for number, why in refusals:
                where = "%s:%d" % (self.floors.relative(path), number)
                self.faults[(self.floors.relative(path), number, "")] = (
                    "%s: %s; the floor check cannot tell which file it opens" % (where, why)
                )
        return self.includes[path]

    def found_file(self, path):
        """Where a path leads, as the system opens it (each folder on the way must exist): (the file, the folder
        its own "..." includes are looked for in first, the one it was opened from); None if to no file."""
        if path not in self.files:
            found = os.path.isfile(path)
            self.files[path] = (os.path.realpath(path), os.path.realpath(os.path.dirname(path))) if found else None
        return self.files[path]

    def resolve(self, folder, quoted, spelt, include_path):
        """(the file the compiler opens, its folder), found as it finds it; None when on none of the folders; where
        the CMake files write the file, when that is the one the compiler would open once the build has made it."""
        for each in ([folder] if quoted else []) + include_path:
            path = os.path.join(each, spelt)
            found = self.found_file(path)
            if found:
                return found
            if os.path.normpath(path) in self.written:
                return self.written[os.path.normpath(path)]
        return None

    def run(self):
        floors = self.floors
        for name in sorted(floors.targets):
            include_path = floors.include_path(name)
            for source in floors.targets[name].sources:
                if source.endswith(SOURCE_ENDINGS) and (under(source, floors.src) or under(source, floors.tests)):
                    self.visit(source, os.path.realpath(os.path.dirname(source)), name, include_path, None, None)
        # Headers no program includes are still on their folder's floor.
        for folder, name in sorted(floors.owner_of_folder.items()):
            include_path = floors.include_path(name)
            for file_name in sorted(os.listdir(folder)):
                path = os.path.join(folder, file_name)
                if file_name.endswith(SOURCE_ENDINGS) and os.path.isfile(path):
                    self.visit(path, os.path.realpath(folder), name, include_path, None, None)
        return [self.faults[key] for key in sorted(self.faults)]

    def rules(self, path, program, including):
        """A file's own rules: its program's or programs' (a source), its floor's (a header under src/); a header
        under tests/ follows the program that compiles it; any other header, the file that included it."""
        floors = self.floors
        compiled_by = floors.compiled_by.get(path)
        if compiled_by:
            return Rules(compiled_by[0], set.intersection(*[floors.reach(name) for name in compiled_by]), path)
        if under(path, floors.src):
            floor = floors.floor_of(path)
            return Rules(floor, floors.reach(floor), path) if floor else None  # a folder no library holds: reported
        if under(path, floors.tests) or including is None:
            return Rules(program, floors.reach(program), None)
        return including

    def visit(self, path, folder, program, include_path, through, including):
        """Checks a file's includes as the program compiles them. folder: where its "..." includes are looked for
        first; through: the include that brought in the file whose rules it follows; including: the includer's rules."""
        floors = self.floors
        rules = self.rules(path, program, including)
        if rules is None or (path, folder, program, rules.home) in self.seen:
            return
        self.seen.add((path, folder, program, rules.home))
        borrowed = rules.home != path
        for number, quoted, spelt in self.includes_of(path):
            found = self.resolve(folder, quoted, spelt, include_path)
            if found is None:
                continue  # JUCE's, GoogleTest's and the system's headers, on folders the CMake files do not name
            if isinstance(found, str):
                self.faults[(floors.relative(path), number, "")] = (
                    "%s:%d: %s is written by the CMake files (%s); the floor check cannot read it"
                    % (floors.relative(path), number, spelt, found)
                )
                continue
            found, found_folder = found
            floor = floors.floor_of(found)
            if rules.home and under(rules.home, floors.src) and under(found, floors.tests):
                why = "a floor may not include the tests"
            elif floor is None and os.path.dirname(found) in floors.disputed:
                continue  # reported as a folder in two libraries
            elif under(found, floors.src) and floor is None:
                why = "no library holds %s" % floors.relative(os.path.dirname(found))
            elif floor is not None and floor not in rules.allowed:
                why = "%s may not include floor %s" % (rules.name, floor)
            else:
                # Its own includes may find other files along this program's include path than along its floor's;
                # a header outside src/ and tests/ is read wherever it is, under the rules of the file including it.
                self.visit(found, found_folder, program, include_path, through if borrowed else (path, number), rules)
                continue
            if borrowed:
                why += "; included through %s:%d" % (floors.relative(through[0]), through[1])
            self.faults[(floors.relative(path), number, rules.name if borrowed else "")] = "%s:%d: %s -> %s (%s)" % (
                floors.relative(path),
                number,
                spelt,
                floors.relative(found),
                why,
            )


# ======================================================================================================================
# DEVELOPERS.md


def check_developers_table(floors, root):
    """DEVELOPERS.md's floor table: a row per floor, with the folders it holds and the floors it links."""
    path = os.path.join(root, "DEVELOPERS.md")
    faults = []
    rows = {}
    if os.path.isfile(path):
        with open(path, encoding="utf-8") as text:
            lines = text.read().split("\n")
        in_table = False
        for number, line in enumerate(lines, 1):
            if line.startswith("| Floor (library) |"):
                in_table = True
                continue
            if in_table and not line.startswith("|"):
                break
            if in_table and not line.startswith("|---"):
                cells = [cell.strip() for cell in line.strip("|").split("|")]
                names = re.findall(r"`([^`]+)`", cells[0])
                if len(cells) < 4 or len(names) != 1:
                    faults.append("DEVELOPERS.md:%d: a floor row is | `library` | folders | what | links |" % number)
                    continue
                folders = {folder.rstrip("/") for folder in re.findall(r"`([^`]+)`", cells[1])}
                links = set(re.findall(r"`([^`]+)`", cells[-1]))
                rows[names[0]] = (number, folders, links)
    if not rows:
        return ["DEVELOPERS.md: no floor table (a table headed | Floor (library) | Folders | ... | Links |)"]
    for name in floors.floor_names():
        folders = {floors.relative(folder) for folder in floors.folders_of[name]}
        links = {linked for _, linked in floors.links_of(name) if linked in floors.folders_of}
        if name not in rows:
            faults.append("DEVELOPERS.md: the floor table has no row for %s" % name)
            continue
        number, documented_folders, documented_links = rows[name]
        if documented_folders != folders:
            faults.append(
                "DEVELOPERS.md:%d: %s holds %s, not %s"
                % (number, name, ", ".join(sorted(folders)), ", ".join(sorted(documented_folders)) or "nothing")
            )
        if documented_links != links:
            faults.append(
                "DEVELOPERS.md:%d: %s links the floors %s, not %s"
                % (number, name, ", ".join(sorted(links)) or "none", ", ".join(sorted(documented_links)) or "none")
            )
    for name, (number, _, _) in sorted(rows.items()):
        if name not in floors.folders_of:
            faults.append("DEVELOPERS.md:%d: %s is no floor of the CMake files" % (number, name))
    return faults


# ======================================================================================================================


def check(root):
    """(upward includes, faults in how the floors are declared or documented)"""
    root = os.path.realpath(root)
    reader = CMakeReader(root)
    floors = Floors(root, reader.read())
    floors.check_loops()
    includes = IncludeCheck(floors, reader.written).run()
    return includes, list(reader.refusals) + floors.faults + check_developers_table(floors, root)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    try:
        includes, layout = check(root)
    except (CMakeReadError, OSError) as error:
        print("floors: cannot read the CMake files: %s" % error)
        return 1
    for fault in layout + includes:
        print(fault)
    if layout:
        print("%d fault(s) in how the floors are declared (CMake files) or documented (DEVELOPERS.md)" % len(layout))
    if includes:
        print(
            "%d include(s) point up a floor or cannot be read; the floors are the libraries of src/CMakeLists.txt"
            % len(includes)
        )
    if layout or includes:
        return 1
    print("floors: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
