"""Writes the template level pack: 20 worlds of five empty levels, in the two
line forms the game reads (a group line per world, a level line per level)."""

import sys

EMPTY = " " * 101  # a level string of 101 blanks: no obstacle in any cell


def lines():
    yield "Pelmora level pack"
    yield "Twenty worlds of five levels; every level here is empty."
    yield "A world starts at its grp line; each level sits between the double quotes of its case line."
    yield ""
    for world in range(1, 21):
        yield "        if (grp==%d) {" % world
        for place in range(1, 6):
            yield '                case %d: strcpy(LevDat,"%s"); break;' % (place, EMPTY)
        yield "        }"
        yield ""


def main():
    with open(sys.argv[1], "wb") as fh:
        fh.write("".join(l + "\r\n" for l in lines()).encode("latin-1"))


if __name__ == "__main__":
    main()
