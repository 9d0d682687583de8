#!/usr/bin/env python3
"""Writes the board sets that ship with Pellix (assets/Boards/*.brd).

Each board is drawn on a 50 x 50 grid of cell codes (the board file's raw lines):
  0 empty, 1 wall, 2 block, 3 paddle (the camera follows it), 4 ball, 5 killer,
  6 paddle piece, 7 hard wall (two hits), 8 worn hard wall, 9 hard block, b firework,
  c reflecter
Coloured blocks are object lines of their own, and so is the camera (CAMERA below). The
output is the same every run.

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

# The camera of every board. The paddle's centre piece (code 3) carries "cam.x=my.x;":
# the eye follows it sideways, held within the side walls by the engine when CamBound is
# on (settings.txt), so the view never slides out over the black beyond a wall. This
# invisible piece (the "Camera" template has no parts) sets the eye's height to its own y
# every frame: at 33 the near edge of the field meets the in-game bar and the paddle at
# either wall is in view. It stands on the field (x and z within 0..50) so that it stays
# in play and the editor saves it.
CAMERA = ("Camera", "cam.y=my.y;", 24, 33, 0)  # (name, act, x, eye height, z)
HEADER = "--o = object\no,name,Actions,x,y,z,\nM = Mouse\nS = Standalone\nD = Destructable\n"


class Board:
    def __init__(self, name, desc):
        assert len(name) <= 19 and len(desc) <= 79, name
        self.name, self.desc = name, desc
        self.cells = [["0"] * SIZE for _ in range(SIZE)]  # [row][column]
        # (name, act, x, y, z): the floor under it all, and the camera
        self.objects = [("Floor", "none;", 0, 0, 0), CAMERA]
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
        self.objects.append((COLOURED[index % len(COLOURED)], "Dest;NFNL;50Points;", c, 0, r))

    def text(self):
        out = ["board`%s,%s,\n" % (self.name, self.desc)]
        slot = 0
        for r in range(SIZE - 1, -1, -1):
            line = "\traw`%d," % r
            for c in range(SIZE):
                line += self.cells[r][c] + ","
            for (name, act, x, y, z) in self.objects:
                if z == r:
                    out.append("\to`%s,%s,%d,%d,%d,\t\\\\%d\n" % (name, act, x, y, z, slot))
                    slot += 1
            out.append(line + "\n")
        return "".join(out)


def write_set(folder, filename, name, desc, boards):
    assert len(name) <= 19 and len(desc) <= 79
    text = HEADER + "`tb10,%s,%s,\n" % (name, desc) + "".join(b.text() for b in boards)
    with open(os.path.join(folder, filename), "w", newline="\n") as f:
        f.write(text)


def tutorial():
    # A board ends a minute after it starts: the remaining blocks explode and cost points.
    # Every board here can be cleared well within that minute.
    a = Board("First Steps", "Move the mouse to steer the paddle and break every block")
    a.row("2", 12, 18, 29)
    b = Board("Hard Walls", "Grey walls take two hits and then stay; blocks still go at once")
    b.row("7", 22, 1, 16)
    b.row("7", 22, 33, 48)
    b.row("2", 16, 14, 34, 4)
    b.row("9", 19, 20, 28, 8)
    c = Board("Bonuses", "Catch what falls: points, extra balls, lives. Avoid the skull")
    c.row("2", 14, 12, 36, 3)
    for i, col in enumerate(range(15, 35, 6)):
        c.coloured(i, col, 18)
    return [a, b, c]


def classic():
    boards = []
    b = Board("Opening", "A gentle row of blocks to warm up")
    b.row("2", 16, 10, 38, 4)
    boards.append(b)
    b = Board("Checkers", "Every other block, every other row")
    for r in (14, 18):
        b.row("2", r, 10 + (r % 4), 38, 4)
    boards.append(b)
    b = Board("Rainbow", "Five colours, one ball")
    for i, r in enumerate(range(12, 22, 2)):
        for c in range(12 + 2 * i, 40 - 2 * i, 6):
            b.coloured(i, c, r)
    boards.append(b)
    b = Board("The Gate", "Hard walls guard the way in")
    b.row("7", 12, 1, 18)
    b.row("7", 12, 31, 48)
    b.row("2", 18, 12, 36, 3)
    boards.append(b)
    b = Board("Pyramid", "Built from the top down")
    for k, r in enumerate(range(20, 12, -2)):
        b.row("2", r, 14 + k * 3, 34 - k * 3, 3)
    b.put("9", 24, 22)
    boards.append(b)
    b = Board("Fortress", "Break through the walls to reach the keep")
    b.row("7", 12, 14, 34)
    b.rect("7", 14, 12, 14, 22)
    b.rect("7", 34, 12, 34, 22)
    b.row("2", 16, 17, 31, 2)
    b.row("9", 20, 18, 30, 4)
    boards.append(b)
    b = Board("Columns", "Stacks of blocks with gaps between them")
    for c in range(8, 42, 8):
        b.rect("2", c, 14, c, 20)
    boards.append(b)
    b = Board("Diamonds", "Cut the gems out of their settings")
    for cx, cz in ((14, 16), (34, 16), (24, 21)):
        for dz in range(-2, 3):
            w = 2 - abs(dz)
            b.row("2", cz + dz, cx - w, cx + w, 2)
        b.put("9", cx, cz)
    boards.append(b)
    b = Board("Zigzag", "Walls that fold the path back and forth")
    b.row("7", 10, 1, 30)
    b.row("7", 16, 19, 48)
    b.row("2", 20, 6, 42, 4)
    b.row("2", 13, 34, 46, 3)
    boards.append(b)
    b = Board("Hard Rain", "Hard blocks everywhere")
    for r in (13, 17, 21):
        b.row("9", r, 8, 40, 8)
        b.row("2", r + 1, 12, 36, 8)
    boards.append(b)
    b = Board("Labyrinth", "Find the way between the reinforced walls")
    b.row("7", 10, 1, 36)
    b.row("7", 16, 13, 48)
    b.row("7", 22, 1, 36)
    b.row("2", 13, 6, 42, 6)
    b.row("2", 19, 8, 44, 6)
    b.row("2", 25, 6, 42, 6)
    boards.append(b)
    b = Board("Grand Finale", "Everything at once. Good luck")
    b.row("7", 11, 4, 45, 3)
    for i, r in enumerate(range(15, 25, 3)):
        for c in range(8 + i, 42, 5):
            if (c + i) % 2 == 0:
                b.coloured(i, c, r)
            else:
                b.put("2", c, r)
    b.row("9", 27, 12, 36, 8)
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
