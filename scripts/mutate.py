#!/usr/bin/env python3
"""The mutation check behind scripts/mutate.sh: one single-point fault at a time, its tests, its fate.

The list (tests/mutations.txt) holds blocks of "key: value" lines, one block a mutation:

    mutation: core-rounds-half-down        a name of its own
    file: core/Rounding.cpp                 the product file, from the source folder
    find: if (fraction >= 0.5)              text found exactly once in that file (one line)
    replace: if (fraction > 0.5)            what it becomes (may be empty: the text dropped)
    tests: core requests                    the ctest names that bear on it (its layer and above)
    filter: Rounding*:NumberText*           optional: the GoogleTest filter for those programs
    harmless: why                           optional: why surviving it does no user or host harm

A mutation whose text is no longer found (or found more than once) is "not applicable": the code
moved under it, and the list needs mending, so that is said apart from the score.
"""
import argparse
import json
import os
import re
import signal
import subprocess
import sys
import time
from pathlib import Path

KEYS = ("mutation", "file", "find", "replace", "tests", "filter", "harmless")


def read_list(path):
    mutations, block = [], {}
    for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith("#"):
            continue
        if not line.strip():
            if block:
                mutations.append(block)
            block = {}
            continue
        key, sep, value = line.partition(":")
        if not sep or key not in KEYS:
            sys.exit(f"{path}:{number}: not a 'key: value' line of {', '.join(KEYS)}")
        value = value[1:] if value.startswith(" ") else value
        # A find or replace of several lines is given as several lines of the same key.
        block[key] = block[key] + "\n" + value if key in ("find", "replace") and key in block else value
        block.setdefault("line", number)
    if block:
        mutations.append(block)
    names = set()
    for m in mutations:
        for key in ("mutation", "file", "find", "replace", "tests"):
            if key not in m:
                sys.exit(f"{path}:{m['line']}: the mutation has no '{key}:'")
        if m["mutation"] in names:
            sys.exit(f"{path}:{m['line']}: a second mutation named {m['mutation']}")
        names.add(m["mutation"])
    return mutations


class Restorer:
    """Puts a mutated file back on every way out, a signal included. The original is also kept in a
    journal in the build folder, so that a run killed outright is mended by the next one."""

    def __init__(self, journal):
        self.journal = journal
        self.path = None
        self.original = None
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(sig, self._on_signal)
        self.recover()

    def _on_signal(self, number, _frame):
        self.restore()
        print(f"\nmutation check stopped by signal {number}; every file is as it was", flush=True)
        sys.exit(128 + number)

    def recover(self):
        if not self.journal.exists():
            return
        record = json.loads(self.journal.read_text(encoding="utf-8"))
        Path(record["path"]).write_bytes(record["original"].encode("latin-1"))
        print(f"put back {record['path']}, left mutated by a run that was killed", flush=True)
        self.journal.unlink()

    def apply(self, path, original, mutated):
        self.journal.write_text(json.dumps({"path": str(path), "original": original.decode("latin-1")}),
                                encoding="utf-8")
        self.path, self.original = path, original
        # Written in place (not replaced), so the file is newer than its objects: the next build
        # of the restored file recompiles it rather than keeping the mutant's object.
        path.write_bytes(mutated)

    def restore(self):
        if self.path is not None:
            self.path.write_bytes(self.original)
            self.path = None
        if self.journal.exists():
            self.journal.unlink()


def test_programs(build):
    """ctest name -> the build target of its program (None for a test run by a script)."""
    shown = subprocess.run(["ctest", "--test-dir", str(build), "--show-only=json-v1"], capture_output=True,
                           text=True, check=True).stdout
    programs = {}
    for test in json.loads(shown)["tests"]:
        command = test.get("command") or [""]
        program = Path(command[0])
        inside = str(program).startswith(str(build.resolve())) or str(program).startswith(str(build))
        programs[test["name"]] = program.name if inside else None
    return programs


def first_failure(log):
    """The line that says best what failed: a failed expectation, a crash or a timeout."""
    patterns = (r"^.*: Failure$", r"^.*(Expected|Which is|error:).*$", r"^.*\*\*\*(Timeout|Exception).*$",
                r"^.*\[  FAILED  \].*$", r"^.*(Failed|SEGFAULT|Subprocess aborted).*$")
    for pattern in patterns:
        found = re.search(pattern, log, re.M)
        if found:
            # The place and the two lines after it, which say what was expected.
            following = log[found.end():].splitlines()[1:3]
            return " | ".join([found.group(0).strip()] + [line.strip() for line in following if line.strip()])[:300]
    return ""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", help="the build folder (default: build/ of the source)")
    parser.add_argument("--list", help="the mutations (default: tests/mutations.txt)")
    parser.add_argument("--only", default="", help="a regular expression: only the mutations it finds in the name")
    parser.add_argument("--timeout", type=int, default=120, help="seconds a test program may take")
    parser.add_argument("--check", action="store_true", help="only say whether each mutation still applies")
    parser.add_argument("--least-score", type=float, default=90.0)
    args = parser.parse_args()

    source = Path(args.source).resolve()
    build = Path(args.build or source / "build").resolve()
    if not (build / "build.ninja").exists():
        sys.exit(f"{build} is no Ninja build folder: run scripts/test.sh (or scripts/build.sh) first")
    mutations = [m for m in read_list(args.list or source / "tests/mutations.txt") if re.search(args.only, m["mutation"])]
    if args.check:
        lost = 0
        for m in mutations:
            path = source / m["file"]
            found = path.read_bytes().count(m["find"].encode()) if path.exists() else 0
            if found != 1:
                lost += 1
                print(f"NOT APPLICABLE: {m['mutation']}: the text is found {found} times in {m['file']}")
        print(f"{len(mutations) - lost} of {len(mutations)} mutations apply")
        return 1 if lost else 0
    logs = build / "mutation-logs"
    logs.mkdir(exist_ok=True)
    restorer = Restorer(build / "mutation-in-progress.json")
    programs = test_programs(build)

    def targets_of(tests):
        unknown = [t for t in tests if t not in programs]
        if unknown:
            sys.exit(f"no test named {', '.join(unknown)} in {build}")
        return sorted({programs[t] for t in tests if programs[t]})

    def build_targets(targets, log):
        done = subprocess.run(["ninja", "-C", str(build)] + targets, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, errors="replace")
        log.write(done.stdout)
        return done.returncode == 0, done.stdout

    def run_tests(tests, gtest_filter, log):
        env = dict(os.environ)
        if gtest_filter:
            env["GTEST_FILTER"] = gtest_filter
        regex = "^(" + "|".join(re.escape(t) for t in tests) + ")$"
        done = subprocess.run(["ctest", "--test-dir", str(build), "-R", regex, "-j2", "--timeout", str(args.timeout),
                               "--stop-on-failure", "--output-on-failure"], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, errors="replace", env=env)
        log.write(done.stdout)
        return done.returncode == 0, done.stdout

    started = time.monotonic()
    # The tests must pass on the code as it is, or every mutation would look caught.
    every_test = sorted({t for m in mutations for t in m["tests"].split()})
    with open(logs / "unmutated.log", "w") as log:
        built, output = build_targets(targets_of(every_test), log)
        if not built:
            sys.exit("the unmutated code does not build:\n" + output[-3000:])
        for m in mutations:
            m.setdefault("filter", "")
        for gtest_filter in sorted({m["filter"] for m in mutations}):
            tests = sorted({t for m in mutations if m["filter"] == gtest_filter for t in m["tests"].split()})
            passed, output = run_tests(tests, gtest_filter, log)
            if not passed:
                sys.exit(f"the tests fail on the unmutated code (filter '{gtest_filter}'):\n" + output[-3000:])
    print(f"unmutated code: built and its tests pass ({time.monotonic() - started:.0f} s)", flush=True)

    fates = {}
    width = max(len(m["mutation"]) for m in mutations) if mutations else 10
    for index, m in enumerate(mutations, 1):
        began = time.monotonic()
        path = source / m["file"]
        text = path.read_bytes() if path.exists() else b""
        find, replace = m["find"].encode(), m["replace"].encode()
        found = text.count(find) if find else 0
        detail = ""
        if found != 1:
            fate = "NOT APPLICABLE"
            detail = f"the text is found {found} times in {m['file']}"
        else:
            with open(logs / (m["mutation"] + ".log"), "w") as log:
                try:
                    restorer.apply(path, text, text.replace(find, replace))
                    built, output = build_targets(targets_of(m["tests"].split()), log)
                    if not built:
                        fate = "DOES NOT COMPILE"
                        detail = first_failure(output)
                    else:
                        passed, output = run_tests(m["tests"].split(), m["filter"], log)
                        fate = "caught" if not passed else "harmless" if m.get("harmless") else "SURVIVED"
                        detail = first_failure(output) if not passed else m.get("harmless", "no test failed")
                finally:
                    restorer.restore()
        fates[m["mutation"]] = fate
        print(f"[{index:2}/{len(mutations)}] {m['mutation']:<{width}}  {fate:<16} {time.monotonic() - began:4.0f} s  "
              f"{detail}", flush=True)

    counted = [name for name, fate in fates.items() if fate in ("caught", "harmless", "SURVIVED")]
    caught = [name for name in counted if fates[name] == "caught"]
    harmless = [name for name in counted if fates[name] == "harmless"]
    survived = [name for name in counted if fates[name] == "SURVIVED"]
    lost = [name for name, fate in fates.items() if fate not in ("caught", "harmless", "SURVIVED")]
    score = 100.0 * len(caught) / len(counted) if counted else 0.0
    used = os.times()
    print(f"\n{len(caught)} of {len(counted)} mutations caught: {score:.1f} %; "
          f"{len(harmless)} survived as harmless, {len(survived)} survived unexplained; "
          f"{time.monotonic() - started:.0f} s in all, {used.children_user + used.children_system:.0f} s of processor time "
          f"(load average {os.getloadavg()[0]:.1f})")
    if survived:
        print("SURVIVED, with no test and no reason: " + ", ".join(survived))
    if lost:
        print("\n!!! NOT CHECKED (the list needs mending): " +
              ", ".join(f"{name} ({fates[name].lower()})" for name in lost) + " !!!")
    return 0 if counted and score >= args.least_score and not survived and not lost else 1


if __name__ == "__main__":
    sys.exit(main())
