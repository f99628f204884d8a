#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Fails when the files of src/ and tools/ include each other in a circle, or
when the folders of src/ do.

A header and its source file are one node ("core/settings" for settings.h and
settings.cpp). An edge runs from a node to every node it includes with
#include "..." (looked up beside the file, then under src/). A folder of src/
uses another when one of its files includes one of the other's; the folders
must form floors, each using only folders below it, and the script prints
them. With --floors it also prints each node's floor: 1 for a node that
includes nothing of ours, otherwise one above the highest node it includes.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
FOLDERS = ("src", "tools")


def node_of(path):
    rel = os.path.relpath(path, ROOT)
    stem = os.path.splitext(rel)[0]
    return stem[len("src/"):] if stem.startswith("src/") else stem


def graph():
    edges = {}
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(base, name)
                node = node_of(path)
                targets = edges.setdefault(node, set())
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for included in INCLUDE.findall(text):
                    for candidate in (os.path.join(base, included), os.path.join(ROOT, "src", included)):
                        if os.path.exists(candidate):
                            target = node_of(os.path.normpath(candidate))
                            if target != node:
                                targets.add(target)
                            break
    return edges


def cycles(edges):
    """Strongly connected components of more than one node (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def floors(edges):
    floor = {}

    def height(v):
        if v not in floor:
            floor[v] = 1 + max((height(w) for w in edges.get(v, ())), default=0)
        return floor[v]

    for v in edges:
        height(v)
    return floor


def folder_of(node):
    """The folder of src/ a node lies in, or None for the nodes of tools/."""
    if node.startswith("tools/") or "/" not in node:
        return None
    return node.split("/", 1)[0]


def folder_graph(edges):
    """Folder-to-folder edges, each with one include that makes it (for the report)."""
    folders, why = {}, {}
    for v, targets in edges.items():
        fv = folder_of(v)
        if fv is None:
            continue
        folders.setdefault(fv, set())
        for w in sorted(targets):
            fw = folder_of(w)
            if fw is not None and fw != fv:
                folders[fv].add(fw)
                why.setdefault((fv, fw), "%s includes %s" % (v, w))
    return folders, why


def print_floors(edges):
    floor = floors(edges)
    for level in range(1, max(floor.values()) + 1):
        print("%2d: %s" % (level, " ".join(sorted(v for v in floor if floor[v] == level))))


def main():
    edges = graph()
    found = cycles(edges)
    for component in found:
        print("include cycle between: " + ", ".join(component))
        for v in component:
            inside = sorted(w for w in edges[v] if w in component)
            print("  %s includes %s" % (v, ", ".join(inside)))
    folders, why = folder_graph(edges)
    folder_cycles = cycles(folders)
    for component in folder_cycles:
        print("folder cycle between: " + ", ".join(component))
        for v in component:
            for w in sorted(folders[v]):
                if w in component:
                    print("  %s uses %s: %s" % (v, w, why[(v, w)]))
    if found or folder_cycles:
        return 1
    print("no include cycles among %d files; the folders of src/ in floors:" % len(edges))
    print_floors(folders)
    if "--floors" in sys.argv:
        print("files in floors:")
        print_floors(edges)
    return 0


if __name__ == "__main__":
    sys.exit(main())
