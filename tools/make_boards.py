#!/usr/bin/env python3
"""Writes the board sets that ship with Pellix (assets/Boards/*.brd).

Each board is drawn on a 50 x 50 grid of cell codes (the board file's raw lines):
  0 empty, 1 wall, 2 block, 3 paddle (the camera follows it), 4 ball, 5 killer,
  6 paddle piece, 7 hard wall (two hits), 8 worn hard wall, 9 hard block, b firework,
  c reflecter
Coloured blocks are object lines of their own. The output is the same every run.

usage: tools/make_boards.py [OUTDIR]   (default: assets/Boards)
"""
import os
import sys

SIZE = 50
CODES = {
    "1": ("Wall", "Standalone;"),
    "2": ("Block", "Dest;NFNL;50Points;"),
    "3": ("Paddle", "my.x+=m.x;cam.x=my.x;Paddle;"),
    "4": ("Ball", "Ball;"),
    "5": ("Killer", "Killer;"),
    "6": ("Paddle", "my.x+=m.x;Paddle;"),
    "7": ("HWall", "HWall;Standalone;"),
    "8": ("H2Wall", "H2Wall;Standalone;"),
    "9": ("HBlock", "HBlock;NFNL;Standalone;"),
    "b": ("Firework", "Firework;"),
    "c": ("Reflecter", "Standalone;"),
}
COLOURED = ["RedBlock", "BlueBlock", "GreenBlock", "YellowBlock", "PurpleBlock"]
HEADER = "--o = object\no,name,Actions,x,y,z,\nM = Mouse\nS = Standalone\nD = Destructable\n"


class Board:
    def __init__(self, name, desc):
        assert len(name) <= 19 and len(desc) <= 79, name
        self.name, self.desc = name, desc
        self.cells = [["0"] * SIZE for _ in range(SIZE)]  # [row][column]
        self.objects = []  # (name, act, x, z)
        self.frame()

    def frame(self):
        for c in range(SIZE):
            self.cells[SIZE - 1][c] = "1"
            self.cells[0][c] = "5"
        for r in range(1, SIZE):
            self.cells[r][0] = "1"
            self.cells[r][SIZE - 1] = "1"
        # A five-piece paddle near the player and a ball above its centre.
        for c in range(22, 27):
            self.cells[1][c] = "6"
        self.cells[1][24] = "3"
        self.cells[3][24] = "4"

    def put(self, code, c, r):
        self.cells[r][c] = code

    def row(self, code, r, c0, c1, step=1):
        for c in range(c0, c1 + 1, step):
            self.put(code, c, r)

    def rect(self, code, c0, r0, c1, r1):
        for r in range(r0, r1 + 1):
            self.row(code, r, c0, c1)

    def coloured(self, index, c, r):
        self.cells[r][c] = "0"
        self.objects.append((COLOURED[index % len(COLOURED)], "Dest;NFNL;50Points;", c, r))

    def text(self):
        out = ["board`%s,%s,\n" % (self.name, self.desc)]
        slot = 0
        for r in range(SIZE - 1, -1, -1):
            line = "\traw`%d," % r
            for c in range(SIZE):
                line += self.cells[r][c] + ","
            for (name, act, x, z) in self.objects:
                if z == r:
                    out.append("\to`%s,%s,%d,0,%d,\t\\\\%d\n" % (name, act, x, z, slot))
                    slot += 1
            out.append(line + "\n")
        return "".join(out)


def write_set(folder, filename, name, desc, boards):
    assert len(name) <= 19 and len(desc) <= 79
    text = HEADER + "`tb10,%s,%s,\n" % (name, desc) + "".join(b.text() for b in boards)
    with open(os.path.join(folder, filename), "w", newline="\n") as f:
        f.write(text)


def tutorial():
    a = Board("First Steps", "Move the mouse to steer the paddle and break every block")
    for r in (32, 34, 36):
        a.row("2", r, 14, 34, 2)
    b = Board("Hard Walls", "Grey walls take two hits and then stay; blocks still go at once")
    b.row("7", 28, 10, 39)
    for r in (34, 36, 38):
        b.row("2", r, 12, 37, 1 if r == 36 else 2)
    b.row("9", 40, 16, 33, 3)
    c = Board("Bonuses", "Catch what falls: points, extra balls, lives. Avoid the skull")
    for r in range(30, 40, 2):
        c.row("2", r, 8, 41, 1)
    for i, col in enumerate(range(10, 40, 6)):
        c.coloured(i, col, 41)
    return [a, b, c]


def classic():
    boards = []
    b = Board("Opening", "A gentle wall of blocks to warm up")
    b.rect("2", 10, 30, 39, 33)
    boards.append(b)
    b = Board("Checkers", "Every other block, every other row")
    for r in range(26, 42):
        for c in range(6, 44):
            if (r + c) % 2 == 0:
                b.put("2", c, r)
    boards.append(b)
    b = Board("Rainbow", "Five colours, one ball")
    for i, r in enumerate(range(30, 40, 2)):
        for c in range(8, 42, 2):
            b.coloured(i, c, r)
    boards.append(b)
    b = Board("The Gate", "Hard walls guard the way in")
    b.row("7", 26, 1, 20)
    b.row("7", 26, 29, 48)
    b.rect("2", 14, 32, 35, 37)
    boards.append(b)
    b = Board("Pyramid", "Built from the top down")
    for k, r in enumerate(range(40, 24, -2)):
        b.row("2", r, 10 + k * 2, 39 - k * 2)
    b.put("9", 24, 42)
    boards.append(b)
    b = Board("Fortress", "Break through the walls to reach the keep")
    b.rect("7", 14, 28, 35, 28)
    b.rect("7", 14, 28, 14, 42)
    b.rect("7", 35, 28, 35, 42)
    b.rect("2", 17, 31, 32, 39)
    b.row("9", 41, 18, 31, 2)
    boards.append(b)
    b = Board("Columns", "Tall stacks with gaps between them")
    for c in range(6, 44, 5):
        b.rect("2", c, 24, c + 1, 44)
    boards.append(b)
    b = Board("Diamonds", "Cut the gems out of their settings")
    for cx, cz in ((14, 34), (24, 38), (34, 34)):
        for dz in range(-4, 5):
            w = 4 - abs(dz)
            b.row("2", cz + dz, cx - w, cx + w)
        b.put("9", cx, cz)
    boards.append(b)
    b = Board("Zigzag", "Walls that fold the path back and forth")
    b.row("7", 24, 1, 34)
    b.row("7", 32, 15, 48)
    b.rect("2", 4, 36, 45, 40)
    b.rect("2", 20, 27, 30, 29)
    boards.append(b)
    b = Board("Hard Rain", "Hard blocks everywhere")
    for r in range(28, 44, 3):
        b.row("9", r, 6, 43, 3)
        b.row("2", r + 1, 7, 42, 2)
    boards.append(b)
    b = Board("Labyrinth", "Find the way between the reinforced walls")
    for i, r in enumerate(range(22, 46, 6)):
        if i % 2 == 0:
            b.row("7", r, 1, 38)
        else:
            b.row("7", r, 11, 48)
        b.row("2", r + 2, 6, 43, 2)
    boards.append(b)
    b = Board("Grand Finale", "Everything at once. Good luck")
    b.row("7", 24, 4, 45, 2)
    for i, r in enumerate(range(28, 44, 2)):
        for c in range(6, 44, 2):
            if (c // 2 + i) % 4 == 0:
                b.coloured(i, c, r)
            else:
                b.put("2", c, r)
    b.row("9", 45, 10, 39, 4)
    b.put("b", 3, 46)
    b.put("b", 46, 46)
    boards.append(b)
    return boards


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "Boards")
    os.makedirs(folder, exist_ok=True)
    write_set(folder, "02-Classic.brd", "Classic", "Twelve boards from easy to hard", classic())
    write_set(folder, "01-Tutorial.brd", "Tutorial", "Three short boards that teach the game", tutorial())


if __name__ == "__main__":
    main()
