#!/usr/bin/env python3
"""Designs the built-in level pack world by world and proves each level with
the level checker before it is kept.

Each world has a pool of obstacle kinds with the speeds and depths they may
take, and its five levels grow in obstacle count. For every level the script
places candidate layouts from a fixed seed and asks the checker about each:
of those that can be finished with a timing window no narrower than the
world allows (and, before level 21, without a jump) it keeps the hardest:
the most waiting, the narrowest windows and, from level 21, a jump. Levels given
in FIXED are kept as they are written (hand-made openers).

    design.py <run folder> <output pack> [first level] [last level]
"""
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

TRIES = 10


def min_window(world):
    """Narrowest timing window a world may ask for: wide in the first worlds."""
    return 20 if world <= 1 else 12 if world <= 2 else 8 if world <= 4 else 6 if world <= 10 else 5 if world <= 16 else 4

# (kinds with speed and depth ranges, obstacle counts of the five levels)
# A kind entry: (object character, speeds, depths). The kinds that stand on
# their pivot (walls, flames, timed hazards, rollers, crushers) only reach the
# ground at depth 0.
WORLDS = {
    1: ([("1", "23", "34"), ("5", "23", "34")], [1, 1, 1, 2, 2]),
    2: ([("5", "23", "35"), ("6", "23", "35"), ("C", "23", "0")], [2, 2, 3, 3, 3]),
    3: ([("3", "12", "34"), ("4", "12", "34"), ("1", "34", "34"), ("C", "3", "0")], [2, 2, 3, 3, 4]),
    4: ([("9", "1", "0"), ("A", "1", "0"), ("K", "1", "4"), ("B", "23", "01")], [2, 2, 3, 3, 4]),
    5: ([("D", "6789", "0"), ("E", "6789", "0"), ("K", "579", "4")], [1, 2, 2, 3, 3]),
    6: ([("F", "23", "0"), ("H", "12", "34"), ("B", "3", "0"), ("2", "23", "34")], [2, 3, 3, 4, 4]),
    7: ([("1", "3", "34"), ("5", "23", "34"), ("C", "23", "0"), ("D", "6789", "0"), ("K", "79", "4")], [2, 2, 3, 3, 4]),
    8: ([("3", "12", "34"), ("4", "12", "34"), ("B", "23", "0"), ("E", "23", "0"), ("I", "12", "2")], [2, 3, 3, 4, 4]),
    9: ([("I", "12", "23"), ("7", "23", "34"), ("8", "23", "34")], [2, 3, 3, 4, 4]),
    10: ([("J", "12", "456"), ("2", "23", "3"), ("1", "3", "4")], [1, 2, 2, 3, 3]),
    11: ([("K", "579", "4"), ("L", "23", "4"), ("5", "3", "4"), ("6", "3", "4")], [2, 3, 3, 4, 4]),
    12: ([("M", "12", "345"), ("C", "3", "0"), ("F", "3", "0")], [2, 3, 3, 4, 4]),
    13: ([("H", "12", "45"), ("M", "12", "34"), ("C", "3", "0")], [2, 2, 3, 3, 4]),
    14: ([("9", "2", "0"), ("A", "2", "0"), ("D", "34", "0"), ("E", "34", "0"), ("2", "3", "3")], [3, 3, 4, 4, 5]),
    15: ([("N", "3", "4"), ("1", "3", "4"), ("C", "3", "0")], [1, 1, 2, 2, 2]),
    16: ([("3", "23", "45"), ("4", "23", "45"), ("2", "3", "3"), ("H", "23", "45"), ("F", "3", "0")], [3, 4, 4, 5, 5]),
    17: ([("7", "23", "4"), ("8", "23", "4"), ("I", "23", "23"), ("J", "12", "456"), ("M", "2", "4")], [3, 4, 4, 5, 5]),
    18: ([("K", "79", "4"), ("L", "3", "4"), ("N", "3", "4"), ("B", "3", "0"), ("C", "3", "0")], [3, 4, 4, 5, 5]),
    19: ([("5", "23", "34"), ("6", "23", "34"), ("C", "23", "0"), ("1", "3", "4"), ("D", "56", "0")], [2, 3, 3, 4, 4]),
    # The spoked wheel can only be jumped with the slow, high jump.
    20: ([("G", "12", "1"), ("3", "2", "4"), ("H", "2", "4"), ("F", "3", "0"), ("E", "2", "0"), ("J", "12", "456"), ("K", "79", "4")], [3, 4, 4, 5, 5]),
}

# Hand-made openers: cell number -> four characters.
FIXED = {
    1: {13: "1340"},
    73: {10: "N345", 19: "C346"},
}


def difficulty(level, r):
    """Waiting needed (a long idle wait is no harder than a short one), narrow
    windows and, once the jump is open, jumping."""
    score = min(r["frames"] - 190, 90) + 3 * (61 - min(r["window"], 61))
    if level > 20 and r["jump"] == "yes":
        score += 60
    return score


def level_string(cells):
    s = [" "] * 104
    for c, code in cells.items():
        for i, ch in enumerate(code):
            s[4 * c + i] = ch
    return "".join(s)[:101].rstrip(" ").ljust(101)


def pack_text(levels):
    out = ["Pelmora level pack", "Twenty worlds of five levels.", ""]
    for g in range(1, 21):
        out.append("        if (grp==%d) {" % g)
        for k in range(1, 6):
            text = levels.get(5 * (g - 1) + k, " " * 101)
            out.append('                case %d: strcpy(LevDat,"%s"); break;' % (k, text))
        out.append("        }")
        out.append("")
    return "\r\n".join(out) + "\r\n"


def candidate(level, attempt):
    world = (level + 4) // 5
    pool, counts = WORLDS[world]
    count = counts[(level - 1) % 5]
    rng = random.Random(level * 1000 + attempt)
    # The newest kind of the world comes first in its pool: every level has it.
    kinds = [pool[0]] + [rng.choice(pool) for _ in range(count - 1)]
    span = list(range(3, 24))
    cells = {}
    for kind in kinds:
        for _ in range(50):
            c = rng.choice(span)
            if all(abs(c - o) >= 4 for o in cells):
                break
        else:
            continue
        ch, speeds, depths = kind
        cells[c] = ch + rng.choice(speeds) + rng.choice(depths) + str(rng.randrange(8))
    return cells


def check(run, level, text):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False, newline="") as f:
        f.write(pack_text({level: text}))
        name = f.name
    try:
        out = subprocess.run([os.path.join(run, "levelcheck"), name, "--level", str(level)],
                             capture_output=True, text=True, timeout=120).stdout
    except subprocess.TimeoutExpired:
        return None
    finally:
        os.unlink(name)
    row = out.splitlines()[2].split()
    # World, level, place, kinds, cells, result, frames, window, jump, states
    return {"result": row[5], "frames": int(row[6]), "window": int(row[7]), "jump": row[8]}


def design(run, level):
    if level in FIXED:
        return level, level_string(FIXED[level]), check(run, level, level_string(FIXED[level]))
    best = (level, None, None)
    for attempt in range(TRIES):
        text = level_string(candidate(level, attempt))
        r = check(run, level, text)
        if not r or r["result"] != "solvable" or r["window"] < min_window((level + 4) // 5):
            continue
        if level <= 20 and r["jump"] != "no":
            continue
        if best[2] is None or difficulty(level, r) > difficulty(level, best[2]):
            best = (level, text, r)
    return best


def main():
    run, output = sys.argv[1], sys.argv[2]
    first = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    last = int(sys.argv[4]) if len(sys.argv) > 4 else 100
    levels = {}
    if os.path.exists(output):
        from_file = open(output, newline="").read().split("\r\n")
        g = 0
        for line in from_file:
            if "(grp==" in line:
                g = int(line.split("(grp==")[1].split(")")[0])
            elif "case " in line and '"' in line:
                k = int(line.split("case ")[1][0])
                levels[5 * (g - 1) + k] = line.split('"')[1]
    with ThreadPoolExecutor(max_workers=6) as pool:
        for level, text, r in pool.map(lambda L: design(run, L), range(first, last + 1)):
            if text is None:
                print("level %d: no layout found" % level, flush=True)
                continue
            levels[level] = text
            print("level %d: %s %s" % (level, text.rstrip(), r), flush=True)
    open(output, "w", newline="").write(pack_text(levels))


if __name__ == "__main__":
    main()
