#!/usr/bin/env python3
"""What a process holds lives in the context objects (the README's "How the code is laid out").
Every writable variable of the layer libraries (.data, .bss, thread-local) must be one of:
compiler or Qt bookkeeping, a context object's place in use (InUse<...>), a constant built at first
use (declared const in its layer's sources), or named with its reason in the README's list of
those that cannot live in a context object. Anything else is a new process-wide variable.

    CheckProcessState.py OBJDUMP README CMAKELISTS BUILD_DIR     (the layers: BUILD_DIR/libkg_*.a)
"""
import glob
import os
import re
import subprocess
import sys

BOOKKEEPING = re.compile(r"guard variable|DW\.ref\.|typeinfo|vtable|staticMetaObject|^qt_|QtPrivate::|QMetaTypeId|^std::|InUse<")
WRITABLE = re.compile(r"^\.(data|bss|tbss|tdata)")


def justified_names(readme):
    """The identifiers in backquotes in the list after "cannot live in a context object"."""
    text = open(readme, encoding="utf-8").read()
    lines = text[text.index("cannot live in a context object"):].splitlines()[1:]
    listed = []
    for line in lines:
        if line.startswith(("- ", "  ")):
            listed.append(line)
        elif listed:
            break
    return {m.group(1) for m in re.finditer(r"`([A-Za-z_][A-Za-z_0-9]*(?:\(\))?)`", "\n".join(listed))}


def layer_folders(cmakelists):
    """kg_<layer> -> its source folders, as the build adds the layers."""
    folders = {}
    # A layer's call may go on over lines: its folders end at the first keyword after them.
    for m in re.finditer(r"kg_add_layer\((kg_\w+) FOLDERS (.*?)(?:\s(?:USES|EXCLUDE|PRIVATE_USES)\b|\))", open(cmakelists).read(), re.S):
        folders[m.group(1)] = m.group(2).split()
    return folders


def sources(folders):
    for folder in folders:
        for root, _, files in os.walk(folder):
            for f in files:
                if f.endswith((".cpp", ".h")):
                    yield open(os.path.join(root, f), encoding="utf-8").read()


def declared_const(variable, function, folders):
    """Whether `variable` is declared const: the static declared first after each mention of
    `function` (a local of it), else each unindented declaration (one of a namespace)."""
    name = re.escape(variable)
    if function:
        declaration = re.compile(r"\bstatic\b[^;{}()]*?\b" + name + r"\s*(?:=|\{|;|\[)")
        mention = re.compile(r"\b" + re.escape(function[:-2]) + r"\(")
    else:
        declaration = re.compile(r"^(?!\s)[^;{}()\n]*?\b" + name + r"\s*(?:=|\{|;|\[)", re.M)
    found = []
    for text in sources(folders):
        starts = [m.end() for m in mention.finditer(text)] if function else [0]
        for start in starts:
            for m in declaration.finditer(text, start):
                found.append(m.group(0))
                if function:
                    break
    return bool(found) and all(re.search(r"\b(?:const|constexpr)\b", d) for d in set(found))


def variables(objdump, library):
    out = subprocess.run([objdump, "-t", "-C", library], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        if "\t" not in line:
            continue
        head, rest = line.split("\t", 1)
        section = head.split()[-1]
        if not WRITABLE.match(section) or section.startswith(".data.rel.ro") or " d " in head[16:26]:
            continue
        name = rest.split(" ", 1)[1].replace(".hidden ", "").strip() if " " in rest else ""
        if name and not BOOKKEEPING.search(name):
            yield name


def main():
    objdump, readme, cmakelists, build = sys.argv[1:5]
    libraries = sorted(glob.glob(os.path.join(build, "libkg_*.a")))
    justified = justified_names(readme)
    folders = layer_folders(cmakelists)
    source = os.path.dirname(cmakelists)
    unexplained = []
    for library in libraries:
        layer = os.path.basename(library)[3:-2]  # libkg_core.a -> kg_core
        layer_sources = [os.path.join(source, f) for f in folders.get(layer, [])]
        for name in variables(objdump, library):
            # kg::files::endGuard()::guard: the variable "guard", local to "endGuard()".
            parts = re.sub(r"\[abi:\w+\]", "", name).split("::")
            variable = parts[-1]
            local = len(parts) > 1 and re.match(r"\w+\(", parts[-2])
            function = re.sub(r"\(.*", "()", parts[-2]) if local else None
            if variable in justified or function in justified or declared_const(variable, function, layer_sources):
                continue
            unexplained.append(f"{layer}: {name}")
    if unexplained:
        print("process-wide variables outside the context objects, and not named in the README:")
        print("\n".join("  " + u for u in sorted(set(unexplained))))
        return 1
    print(f"every writable variable of {len(libraries)} layers is a context object's, constant or named")
    return 0


if __name__ == "__main__":
    sys.exit(main())
