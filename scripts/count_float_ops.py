#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Counts the floating-point operations in a callgrind profile.

Usage: count_float_ops.py PROFILE [FRAMES]

PROFILE is a callgrind output file written with --dump-instr=yes. Every
instruction executed in it is looked up in its object file with objdump, and
the scalar and packed floating-point instructions are counted by kind
(arithmetic, square root and division, comparison, conversion), per frame
when FRAMES is given. Moves, loads, stores and the bitwise operations on
floating-point registers are not counted: a processor without a
floating-point unit does those with its integer instructions, while each
counted one becomes a call into the compiler's floating-point library.
"""
import re
import subprocess
import sys
from collections import defaultdict

# Mnemonic stems (after the vector prefix "v" is taken off) by kind.
KINDS = (
    ("sqrt/div", re.compile(r"^(sqrt|rsqrt|div|rcp)(ss|sd|ps|pd)$")),
    ("compare", re.compile(r"^(u?comis[sd]|cmp\w*(ss|sd|ps|pd))$")),
    ("convert", re.compile(r"^cvt\w+$|^round(ss|sd|ps|pd)$")),
    ("add/sub/mul", re.compile(r"^(add|sub|mul|min|max|hadd|hsub|addsub)(ss|sd|ps|pd)$|^vf(n?m(add|sub))\w+$")),
)
X87 = re.compile(r"^f(add|sub|mul|div|sqrt|com|ucom|ild|ist|ld|st|abs|chs|rndint)\w*$")


def kind_of(mnemonic):
    m = mnemonic[1:] if mnemonic.startswith("v") and not mnemonic.startswith("vf") else mnemonic
    for name, pattern in KINDS:
        if pattern.match(m):
            # Packed operations count once per lane would overstate little here;
            # they are counted as one, and reported apart.
            return name
    if X87.match(mnemonic) and mnemonic not in ("fld", "fst", "fstp"):
        return "x87"
    return None


def parse(path):
    """Self cost of every instruction address, by object file."""
    cost = defaultdict(lambda: defaultdict(int))
    names = {}
    obj = None
    skip_next = False
    last = 0
    positions = 1
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("positions:"):
                positions = len(line.split()[1:])
                continue
            if line.startswith(("ob=", "cob=")):
                # Names are given once, with their number, wherever they first appear.
                m = re.match(r"c?ob=\((\d+)\)(?: (.*))?", line)
                name = line.split("=", 1)[1]
                if m:
                    if m.group(2):
                        names[m.group(1)] = m.group(2)
                    name = names.get(m.group(1))
                if line.startswith("ob="):
                    obj = name
                continue
            if line.startswith("calls="):
                skip_next = True
                continue
            if not line or not (line[0] in "+-*0123456789"):
                continue
            parts = line.split()
            if len(parts) < positions + 1:
                continue
            p = parts[0]
            if p.startswith("0x"):
                addr = int(p, 16)
            elif p.startswith("+"):
                addr = last + int(p[1:], 16 if p[1:].startswith("0x") else 10)
            elif p.startswith("-"):
                addr = last - int(p[1:], 16 if p[1:].startswith("0x") else 10)
            elif p == "*":
                addr = last
            else:
                addr = int(p)
            last = addr
            if skip_next:
                skip_next = False
                continue
            if obj is not None:
                cost[obj][addr] += int(parts[positions])
    return cost


def mnemonics(obj, addresses):
    """The mnemonic at each address of the object file."""
    found = {}
    out = subprocess.run(["objdump", "-d", "--no-show-raw-insn", obj], capture_output=True, text=True).stdout
    for line in out.splitlines():
        m = re.match(r"^\s*([0-9a-f]+):\s+(\S+)", line)
        if m:
            a = int(m.group(1), 16)
            if a in addresses:
                found[a] = m.group(2)
    return found


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    frames = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    cost = parse(sys.argv[1])
    totals = defaultdict(int)
    instructions = 0
    for obj, by_addr in cost.items():
        instructions += sum(by_addr.values())
        names = mnemonics(obj, set(by_addr)) if obj.startswith("/") else {}
        for addr, n in by_addr.items():
            kind = kind_of(names.get(addr, ""))
            if kind:
                totals[kind] += n
    print("instructions per frame: %.0f" % (instructions / frames))
    print("floating-point operations per frame: %.0f" % (sum(totals.values()) / frames))
    for kind in ("add/sub/mul", "sqrt/div", "compare", "convert", "x87"):
        print("  %-12s %.0f" % (kind, totals[kind] / frames))
    return 0


if __name__ == "__main__":
    sys.exit(main())
