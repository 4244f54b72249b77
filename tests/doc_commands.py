#!/usr/bin/env python3
"""Runs the command blocks of README.md and doc/guide.md as a reader would.

Every fenced block whose info string starts with `sh` is a command block; one
whose info string also holds the word `no-test` (installing, set-up commands
that build the tree itself) is left out. The blocks run in the order of the
files, each in a fresh bash (errexit, pipefail) whose working folder is a copy
of the checkout made in a temporary folder:

    TMP/lem/examples   a copy of the repository's examples (the blocks write there)
    TMP/lem/bench      the repository's bench folder
    TMP/lem/build      the built programs (also first on PATH)
    TMP/shared/data    the benchmark tables, when --data names a folder that exists

so `cd examples` then `../build/lem`, `build/lem` from the checkout, bare
program names and `../shared/data/NAME.isf` all work as the documents say.
A block that reads `../shared/data` is reported as skipped when the tables are
not there. Files a block writes stay for the blocks after it, as in a
reader's own checkout.

A block whose info string is `text output` shows what the last command block
before it printed (standard output and error together): its lines must come in
that order in the output, each whole (trailing blanks do not count), other
lines may come between them, and a line `...` (where the document left lines
out) is passed over.

Exit status 0 when every block that ran ended with status 0 and printed what
its output blocks show, 1 otherwise (each failure shown with its file, line,
commands and output), 2 on usage.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

PROGRAMS = ("lem", "lem-folds", "lem-classify", "lem-discretize", "lem-impute", "lem-rules", "lem-study")
FENCE = re.compile(r"^(\s*)(```+|~~~+)\s*(.*)$")

# A hang guard only: the blocks of both files take seconds.
BLOCK_TIMEOUT_SECONDS = 600


class Block:
    def __init__(self, path, line, info, text):
        self.path = path
        self.line = line
        self.info = info.split()
        self.text = text

    def IsCommands(self):
        return bool(self.info) and self.info[0] in ("sh", "bash", "shell")

    def IsSkipped(self):
        return "no-test" in self.info

    def IsOutput(self):
        return self.info[:2] == ["text", "output"]


def MissingLine(shown, printed):
    """The first line of shown that printed lacks, in order; None when all are there."""
    printed = [line.rstrip() for line in printed.split("\n")]
    at = 0
    for line in shown.rstrip("\n").split("\n"):
        line = line.rstrip()
        if line == "...":
            continue
        while at < len(printed) and printed[at] != line:
            at += 1
        if at == len(printed):
            return line
        at += 1
    return None


def ReadBlocks(path):
    """The fenced blocks of a Markdown file, in order, with their first lines."""
    blocks = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        match = FENCE.match(lines[i])
        if not match:
            i += 1
            continue
        indent, fence, info = match.groups()
        start = i + 1
        body = []
        i += 1
        while i < len(lines) and not (lines[i].strip().startswith(fence) and
                                      lines[i].strip().strip(fence[0]) == ""):
            line = lines[i]
            body.append(line[len(indent):] if line.startswith(indent) else line.lstrip())
            i += 1
        if i == len(lines):
            raise ValueError(f"{path}:{start}: code block is never closed")
        blocks.append(Block(path, start, info, "\n".join(body) + "\n"))
        i += 1
    return blocks


def MakeCheckout(root, source, programs, data):
    checkout = os.path.join(root, "lem")
    os.makedirs(checkout)
    shutil.copytree(os.path.join(source, "examples"), os.path.join(checkout, "examples"))
    os.symlink(os.path.join(source, "bench"), os.path.join(checkout, "bench"))
    build = os.path.join(checkout, "build")
    os.makedirs(build)
    for name, path in programs.items():
        os.symlink(path, os.path.join(build, name))
    if data:
        os.makedirs(os.path.join(root, "shared"))
        os.symlink(data, os.path.join(root, "shared", "data"))
    return checkout, build


def Main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", required=True, help="the repository")
    parser.add_argument("--data", help="the folder of the benchmark tables (../shared/data)")
    for name in PROGRAMS:
        parser.add_argument("--" + name, dest=name.replace("-", "_"), help="the built " + name)
    args = parser.parse_args()

    programs = {}
    for name in PROGRAMS:
        path = getattr(args, name.replace("-", "_"))
        if path:
            if not os.access(path, os.X_OK):
                print(f"{name}: {path} is no executable", file=sys.stderr)
                return 2
            programs[name] = os.path.abspath(path)
    data = os.path.abspath(args.data) if args.data and os.path.isdir(args.data) else None

    blocks = []
    for name in ("README.md", os.path.join("doc", "guide.md")):
        blocks += [b for b in ReadBlocks(os.path.join(args.source, name))
                   if b.IsCommands() or b.IsOutput()]

    failed = 0
    ran = 0
    checked = 0
    with tempfile.TemporaryDirectory(prefix="lem-doc-") as root:
        checkout, build = MakeCheckout(root, os.path.abspath(args.source), programs, data)
        env = dict(os.environ)
        env["PATH"] = build + os.pathsep + env.get("PATH", "")
        env.pop("LEM_THREADS", None)
        env.pop("COLUMNS", None)
        last = None  # the output of the last command block, None when it did not run
        for i, block in enumerate(blocks):
            where = f"{os.path.relpath(block.path, args.source)}:{block.line}"
            if i > 0 and block.path != blocks[i - 1].path:
                last = None  # an output block shows a command of its own file
            if block.IsOutput():
                if last is None:
                    continue
                checked += 1
                line = MissingLine(block.text, last)
                if line is not None:
                    failed += 1
                    print(f"{where}: FAILED, the output lacks the line (in this order)\n{line}\n"
                          f"--- output\n{last}---")
                else:
                    print(f"{where}: output as shown")
                continue
            last = None
            if block.IsSkipped():
                print(f"{where}: left out (no-test)")
                continue
            if "../shared/data" in block.text and not data:
                print(f"{where}: skipped, no benchmark tables (--data)")
                continue
            missing = [p for p in PROGRAMS if p not in programs and re.search(
                r"(^|[\s/])" + re.escape(p) + r"\s", block.text)]
            if missing:
                print(f"{where}: skipped, not built: {', '.join(missing)}")
                continue
            try:
                run = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", block.text],
                                     cwd=checkout, env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, timeout=BLOCK_TIMEOUT_SECONDS)
                status, output = run.returncode, run.stdout
            except subprocess.TimeoutExpired as e:
                status, output = "timeout", e.stdout or b""
            ran += 1
            last = output.decode("utf-8", "replace")
            if status == 0:
                print(f"{where}: ok")
                continue
            failed += 1
            print(f"{where}: FAILED (status {status})\n--- commands\n{block.text}--- output\n"
                  f"{last}---")
            last = None
    print(f"{ran} command blocks run, {checked} outputs compared, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(Main())
