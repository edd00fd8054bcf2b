#!/usr/bin/env python3
"""clang-tidy over every source file of src/, a batch of files at a time.

Most of clang-tidy's time per file goes to parsing and walking Qt's headers, so the files that
are compiled with the same flags are checked in batches: one file that includes up to BATCH of
them, no two of which define the same name at their top level. A batch that still does not
compile as one is checked again in halves. The test build precompiles headers for GCC; the
commands lose those flags here, as clang cannot read GCC's precompiled headers.
Prints clang-tidy's diagnostics, each once; exits 1 when there is any.
Usage: check-names-batched.py BUILD_DIR SOURCE_PATTERN HEADER_FILTER"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

BATCH = 16
ESCAPES = re.compile(r"\x1b\[[0-9;]*m")


def without_precompiled_headers(words):
    kept = []
    rest = iter(words)
    for word in rest:
        if word == "-include":
            header = next(rest)
            if not header.endswith("cmake_pch.hxx"):
                kept += [word, header]
        elif word != "-Winvalid-pch":
            kept.append(word)
    return kept


# Constants and functions a file defines at its top level (in an anonymous namespace, say):
# files that share one go into different batches.
TOP_LEVEL_NAME = re.compile(
    r"^(?:static |inline )?(?:constexpr |const )?[A-Za-z_][\w:<>,*& ]*?[ *&](\w+)\s*(?:=|\(|\{|;)",
    re.M)


def top_level_names(file):
    with open(file, encoding="utf-8", errors="replace") as f:
        return set(TOP_LEVEL_NAME.findall(f.read()))


def flags_of(entry):
    """The entry's command without its source and object file."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    flags = []
    rest = iter(words)
    for word in rest:
        if word in ("-o", "-c"):
            next(rest)
        elif word != entry["file"]:
            flags.append(word)
    return without_precompiled_headers(flags)


def main():
    build_dir, source_pattern, header_filter = sys.argv[1:4]
    build_dir = os.path.abspath(build_dir)
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    pattern = re.compile(source_pattern)

    groups = {}
    for entry in entries:
        if pattern.search(entry["file"]):
            key = (entry["directory"], tuple(flags_of(entry)))
            groups.setdefault(key, []).append(entry["file"])

    work = os.path.join(build_dir, "check-names")
    os.makedirs(work, exist_ok=True)
    batches = []
    for (directory, flags), files in groups.items():
        group = []
        for file in sorted(set(files)):
            names = top_level_names(file)
            for batch in group:
                if len(batch[0]) < BATCH and not names & batch[1]:
                    batch[0].append(file)
                    batch[1].update(names)
                    break
            else:
                group.append(([file], set(names)))
        batches += [(directory, flags, members) for members, _ in group]
    # The largest first, so that no worker is left with a long batch at the end.
    batches.sort(key=lambda batch: -len(batch[2]))

    def tidy(directory, flags, members):
        """clang-tidy on one file that includes the members, in a folder of its own that holds
        its compile command."""
        folder = os.path.join(work, hashlib.sha1("\n".join(members).encode()).hexdigest()[:16])
        os.makedirs(folder, exist_ok=True)
        source = os.path.join(folder, "batch.cpp")
        with open(source, "w") as f:
            f.writelines('#include "%s"\n' % member for member in members)
        with open(os.path.join(folder, "compile_commands.json"), "w") as f:
            json.dump([{"directory": directory, "file": source,
                        "arguments": list(flags) + ["-c", source]}], f)
        result = subprocess.run(["clang-tidy", "-quiet", "-p", folder,
                                 "--header-filter=" + header_filter, source],
                                capture_output=True, text=True)
        return ESCAPES.sub("", result.stdout + result.stderr)

    def check(directory, flags, members):
        """The diagnostics of a batch, and how many times it had to be split."""
        output = tidy(directory, flags, members)
        if len(members) == 1 or "[clang-diagnostic-error]" not in output:
            return output, 0
        half = len(members) // 2
        first, first_splits = check(directory, flags, members[:half])
        second, second_splits = check(directory, flags, members[half:])
        return first + second, 1 + first_splits + second_splits

    found = set()
    split = 0
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        for output, splits in pool.map(lambda batch: check(*batch), batches):
            split += splits
            found.update(line for line in output.splitlines()
                         if re.search(r"(warning|error): ", line))
    print("naming check: %d files in %d batches, split %d times"
          % (sum(len(batch[2]) for batch in batches), len(batches), split), file=sys.stderr)
    for line in sorted(found):
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
