#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the test mission that corvane-sim plays until the game's own data is in:
a ruleset, a ship of two decks (rooms, doors, refresh points, alert lights, a
console and a lift on deck 0), its lifts, its crew and a theme configuration
with the animation phases. The output is the same on every run.

Usage: make_sim_deck.py [OUTPUT_FOLDER]   (default tests/fixtures/sim)
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The 24 droid types of the game; the first digit of a name is its class.
NAMES = ["016", "108", "127", "143", "205", "234", "261", "289", "312", "338", "370", "403",
         "441", "476", "517", "552", "608", "646", "721", "758", "804", "833", "915", "962"]

# Weapons: reload time, speed, damage, blast on a wall.
BULLETS = [(0.5, 8.0, 10, 0), (0.4, 10.0, 15, 0), (0.8, 6.0, 20, 1), (1.5, 1.0, 15, 0)]


def ruleset():
    out = ["The ruleset of the simulator's test mission: the 24 droid types, four weapons.", "",
           "Deathcount drain speed = 1.0",
           "First alert threshold = 100",
           "Alert bonus per second = 1.0",
           "Energy-Loss-factor for Collisions of Influ with hostile robots= 2.0",
           "Radius of explosions (as far as damage is concerned) in multiples of tiles= 0.8",
           "Droid radius: 0.35",
           "Amount of damage done by contact to a blast per second of time= 20.0",
           "Time for the doors to move by one subphase of their movement= 0.05", "",
           "*** Start of Robot Data Section: ***",
           "Common factor for all droids maxspeed values: 1.0",
           "Common factor for all droids acceleration values: 1.0",
           "Common factor for all droids maximum energy values: 1.0",
           "Common factor for all droids energyloss values: 1.0",
           "Common factor for all droids aggression values: 1.0",
           "Common factor for all droids score values: 1.0", ""]
    for t, name in enumerate(NAMES):
        c = int(name[0])
        weapon = 3 if name == "833" else (0 if c < 3 else (1 if c < 6 else 2))
        aggression = 0 if c <= 1 else 3 * c
        out += ["** Start of new Robot: **",
                "Droidname: %s" % name,
                "Maximum speed of this droid: %.2f" % (2.0 + 0.1 * c + (0.5 if t == 0 else 0)),
                "Class of this droid: %d" % c,
                "Maximum acceleration of this droid: %.1f" % (10.0 + c),
                "Maximum energy of this droid: %.1f" % (100.0 if t == 0 else 40.0 + 20.0 * c),
                "Rate of energyloss under influence control: %.1f" % (0.0 if t == 0 else 1.0 + 0.5 * c),
                "Weapon type this droid uses: %d" % weapon,
                "Aggression rate of this droid: %d" % aggression,
                "Is this droid immune to disruptor blasts? %d" % (1 if c == 9 else 0),
                "Score gained for destroying one of this type: %d" % (10 * (t + 1)),
                "Height of this droid : %.2f" % (0.8 + 0.1 * c),
                "Weight of this droid : %d" % (50 + 30 * c),
                "Drive of this droid : %d" % (c % 4),
                "Brain of this droid : %d" % (c % 3),
                "Sensor 1 of this droid : 1",
                "Sensor 2 of this droid : %d" % (c % 5),
                "Sensor 3 of this droid : 0",
                "Notes concerning this droid : Simulator droid %s of class %d." % (name, c), ""]
    out += ["*** End of Robot Data Section: ***", "",
            "*** Start of Bullet Data Section: ***",
            "Common factor for all bullet's speed values: 1.0",
            "Common factor for all bullet's damage values: 1.0", ""]
    for reload, speed, damage, blast in BULLETS:
        out += ["** Start of new bullet specification subsection **",
                "Time is takes to recharge this bullet/weapon in seconds : %.1f" % reload,
                "Flying speed of this bullet type : %.1f" % speed,
                "Damage cause by a hit of this bullet type : %d" % damage,
                "Type of blast this bullet causes when crashing e.g. against a wall : %d" % blast, ""]
    out += ["*** End of Bullet Data Section: ***", "",
            "Time in seconds for the animation of blast one : 0.8", "",
            "*** End of game.dat File ***"]
    return "\n".join(out) + "\n"


# Deck 0: three rooms above a hall. '#' crossing, '-' and '|' straight walls,
# 'D' a closed door (in a wall of either direction), 'B' a block, 'R' refresh
# point, 'C' console, 'A' alert light, 'L' lift, '.' floor.
DECK0 = [
    "#----------------------#",
    "|......|.......|.......|",
    "|..R...|...C...|...A...|",
    "|......D.......D.......|",
    "|......|.......|.......|",
    "#---D--#-------#---D---#",
    "|......................|",
    "|......................|",
    "|....BB........BB......|",
    "|....BB........BB......|",
    "|......................|",
    "|...L..........R.......|",
    "|......................|",
    "#----------------------#",
]
WAYPOINTS0 = [  # (x, y), connections
    ((2, 2), [1]), ((4, 3), [0, 2, 3]), ((4, 6), [1, 8, 9]), ((9, 3), [1, 4, 5]), ((12, 4), [3]),
    ((18, 3), [3, 6]), ((19, 4), [5, 7]), ((19, 6), [6, 8, 11]), ((10, 7), [2, 7, 12]),
    ((3, 10), [2, 10]), ((10, 11), [9, 11, 12]), ((20, 11), [10, 7]), ((12, 9), [8, 10]),
]
DECK1 = [
    "#------#",
    "|......|",
    "|.L..R.|",
    "|......|",
    "#------#",
]
WAYPOINTS1 = [((1, 1), [1]), ((6, 3), [0])]


def codes(rows):
    out = []
    for j, row in enumerate(rows):
        line = []
        for i, ch in enumerate(row):
            if ch == "D":
                # A door in a wall running left to right has wall on its left and right.
                horizontal = row[i - 1] in "-#" and row[i + 1] in "-#"
                line.append(18 if horizontal else 27)
            else:
                line.append({"#": 5, "-": 10, "|": 11, "B": 13, "R": 34, "C": 23, "A": 38, "L": 32}.get(ch, 0))
        out.append(" ".join("%2d" % c for c in line))
    return out


def deck(number, name, color, comment, song, rows, waypoints):
    out = ["Levelnumber: %d" % number,
           "xlen of this level: %d" % len(rows[0]),
           "ylen of this level: %d" % len(rows),
           "color of this level: %d" % color,
           "Name of this level=%s" % name,
           "Comment of the Influencer on entering this level=\"%s" % comment,
           "Name of background song for this level=%s" % song,
           "begin_map"] + codes(rows) + ["begin_waypoints"]
    for n, ((x, y), links) in enumerate(waypoints):
        out.append("Nr.=%d \t x=%d \t y=%d \t connections: %s" % (n, x, y, " \t ".join("%2d" % k for k in links)))
    out.append("end_level")
    return out


def ship():
    out = ["----------------------------------------------------------------------",
           " The test ship of corvane-sim: three rooms and a hall on deck 0, a",
           " small store room on deck 1.",
           "----------------------------------------------------------------------", "",
           "Area name=\"Simulator Hull\"", ""]
    out += deck(0, "Test Deck", 3, "Rooms and a hall.", "BYCOLOR", DECK0, WAYPOINTS0) + [""]
    out += deck(1, "Store Room", 1, "Quiet down here.", "BYCOLOR", DECK1, WAYPOINTS1) + [""]
    out += ["*** End of Ship Data ***"]
    return "\n".join(out) + "\n"


LIFTS = """The lifts of the simulator's test ship: one shaft joining both decks.

*** Beginning of elevator rectangles ***
Elevator Number=0 ElRowX=100 ElRowY=20 ElRowW=20 ElRowH=80
*** End of elevator rectangles ***

DeckNr=0 RectNumber=0 DeckX=40 DeckY=20 DeckW=160 DeckH=40
DeckNr=1 RectNumber=0 DeckX=60 DeckY=60 DeckW=100 DeckH=40
*** End of deck rectangle section ***

*** Beginning of Lift Data ***
Label=0 Deck=0 PosX=4 PosY=11 LevelUp=-1 LevelDown=1 LiftRow=0
Label=1 Deck=1 PosX=2 PosY=2 LevelUp=0 LevelDown=-1 LiftRow=0
*** End of Lift Connection Data ***

*** End of elevator specification file ***
"""

CREW = """The crew of the simulator's test ship.

** Beginning of new Level **
Level=0
Maximum number of Random Droids=10
Minimum number of Random Droids=10
Allowed Type of Random Droid for this level: 108
Allowed Type of Random Droid for this level: 234
Allowed Type of Random Droid for this level: 312
Allowed Type of Random Droid for this level: 476
Allowed Type of Random Droid for this level: 608
Allowed Type of Random Droid for this level: 833
** End of this levels droid data **

** Beginning of new Level **
Level=1
Maximum number of Random Droids=2
Minimum number of Random Droids=2
Allowed Type of Random Droid for this level: 143
** End of this levels droid data **

*** End of Droid Data ***
"""

MISSION = """The simulator's test mission on its test ship.

Physics ('game.dat') file to use for this mission: corvane.ruleset
Ship file to use for this mission: sim.ship
Lift file to use for this mission: sim.lifts
Crew file to use for this mission: sim.crew

Influs mission start comment="Simulation running."

Song name to play in the end title if the mission is completed: Velmora_Homecoming.mod
** Beginning of End Title Text Section **
The simulator's hull is clear.
** End of End Title Text Section **

** Start of Mission Briefing Text Section **
The title song in the sound subdirectory for this mission is : Velmora_Title.mod
The title picture in the graphics subdirectory for this mission is : Velmora_briefing.jpg
* New Mission Briefing Text Subsection *
Clear the test deck.
* End of Mission Briefing Text Subsection *

Possible Start Point : Level=0 XPos=16 YPos=7
Possible Start Point : Level=0 XPos=7 YPos=12
*** End of Mission File ***
"""

THEME = """The look of the simulator's theme: animation phases only.

How many phases in Blast one : 6
How many phases in Blast two : 8
*** End of themes blast data section ***

For Bullettype Nr.=0 we will use number of phases=4 and number of phase changes per second=10.0
For Bullettype Nr.=1 we will use number of phases=2 and number of phase changes per second=5.0
For Bullettype Nr.=2 we will use number of phases=6 and number of phase changes per second=12.0
For Bullettype Nr.=3 we will use number of phases=1 and number of phase changes per second=1.0
*** End of themes bullet data section ***

First digit x : 20
First digit y : 17
Second digit x : 26
Second digit y : 17
Third digit x : 32
Third digit y : 17
*** End of themes digit data section ***

**** End of theme data section ****
"""


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "tests", "fixtures", "sim")
    write(os.path.join(out, "map", "corvane.ruleset"), ruleset())
    write(os.path.join(out, "map", "sim.ship"), ship())
    write(os.path.join(out, "map", "sim.lifts"), LIFTS)
    write(os.path.join(out, "map", "sim.crew"), CREW)
    write(os.path.join(out, "map", "Velmora.mission"), MISSION)
    write(os.path.join(out, "graphics", "classic_theme", "config.theme"), THEME)


if __name__ == "__main__":
    main()
