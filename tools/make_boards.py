#!/usr/bin/env python3
"""Writes the board sets that ship with Pellix (assets/Boards/*.brd).

Each board is drawn on a 50 x 50 grid of cell codes (the board file's raw lines):
  0 empty, 1 wall, 2 block, 3 paddle (the camera follows it), 4 ball, 5 killer,
  6 paddle piece, 7 hard wall (two hits), 8 worn hard wall, 9 hard block, b firework,
  c reflecter
Coloured blocks and fire balls (IBall) are object lines of their own, and so is the camera
(CAMERA below). The output is the same every run.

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
    def __init__(self, name, desc, ceiling=26):
        assert len(name) <= 19 and len(desc) <= 79, name
        self.name, self.desc = name, desc
        self.cells = [["0"] * SIZE for _ in range(SIZE)]  # [row][column]
        # (name, act, x, y, z): the floor under it all, and the camera
        self.objects = [("Floor", "none;", 0, 0, 0), CAMERA]
        self.frame()
        # A wall across the field closes the arena low: the ball comes back sooner.
        if ceiling:
            self.row("1", ceiling, 1, SIZE - 2)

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

    def extra_ball(self, c, r):
        # A second ball at the start, lost without costing a life while the first plays.
        self.cells[r][c] = "4"

    def extra_iball(self, c, r):
        # A ball that passes through blocks; once lost it does not come back.
        self.cells[r][c] = "0"
        self.objects.append(("IBall", "Iball;", c, 0, r))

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
            # Empty rows are left out: the reader takes at most 900 lines from a file.
            if any(code != "0" for code in self.cells[r]):
                out.append(line + "\n")
        return "".join(out)


def write_set(folder, filename, name, desc, boards):
    assert len(name) <= 19 and len(desc) <= 79
    body = "".join(b.text() for b in boards)
    # The reader takes 900 records (lines) of a file after its header.
    assert body.count("\n") <= 900, (filename, body.count("\n"))
    text = HEADER + "`tb10,%s,%s,\n" % (name, desc) + body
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
    d = Board("Aim", "Where the ball meets the paddle decides where it goes")
    d.row("2", 10, 4, 8)
    d.row("2", 10, 41, 45)
    d.row("2", 18, 21, 28)
    e = Board("Two Balls", "A second ball joins in: keep both in play")
    e.extra_ball(30, 6)
    e.row("2", 12, 10, 39, 2)
    e.row("2", 16, 14, 35, 3)
    f = Board("Fire Ball", "The glowing ball passes through blocks and does not come back")
    f.extra_iball(20, 6)
    f.rect("2", 16, 12, 33, 13)
    f.row("9", 18, 16, 33, 4)
    g = Board("Corridor", "A narrow hall of blocks", ceiling=20)
    g.row("2", 10, 19, 30)
    g.rect("7", 18, 14, 18, 18)
    g.rect("7", 31, 14, 31, 18)
    h = Board("Hard Blocks", "Dark blocks crack at the first hit and break at the second")
    h.row("9", 12, 16, 33, 3)
    h.row("2", 15, 14, 35, 3)
    return [a, b, c, d, g, e, f, h]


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
    b.row("7", 20, 1, 18)
    b.row("7", 20, 31, 48)
    b.row("2", 14, 12, 36, 3)
    boards.append(b)
    b = Board("Pyramid", "Built from the top down")
    for k, r in enumerate(range(20, 12, -2)):
        b.row("2", r, 14 + k * 3, 34 - k * 3, 3)
    b.put("9", 24, 22)
    boards.append(b)
    b = Board("Twin Towers", "Two stacks of blocks with a hard cap on each", ceiling=22)
    b.extra_ball(30, 5)
    b.rect("2", 12, 12, 13, 16)
    b.rect("2", 35, 12, 36, 16)
    b.row("9", 18, 12, 13)
    b.row("9", 18, 35, 36)
    boards.append(b)
    b = Board("Fortress", "Break through the walls to reach the keep")
    b.row("7", 22, 14, 34)
    b.rect("7", 14, 18, 14, 22)
    b.rect("7", 34, 18, 34, 22)
    b.row("2", 12, 17, 31, 2)
    b.row("9", 16, 18, 30, 4)
    boards.append(b)
    b = Board("Columns", "Stacks of blocks with gaps between them")
    for c in range(12, 42, 8):
        b.rect("2", c, 12, c, 16)
    boards.append(b)
    b = Board("Diamonds", "Cut the gems out of their settings; a second ball helps")
    b.extra_ball(36, 5)
    for cx, cz in ((16, 14), (33, 14)):
        for dz in range(-2, 3):
            w = 2 - abs(dz)
            b.row("2", cz + dz, cx - w, cx + w, 2)
        b.put("9", cx, cz)
    boards.append(b)
    b = Board("Zigzag", "Walls that fold the path back and forth")
    b.row("7", 21, 1, 20)
    b.row("7", 23, 29, 48)
    b.row("2", 12, 6, 42, 4)
    b.row("2", 16, 8, 40, 4)
    boards.append(b)
    b = Board("Hard Rain", "Hard blocks everywhere, and two balls to break them")
    b.extra_ball(12, 5)
    b.row("9", 12, 8, 40, 8)
    b.row("2", 13, 12, 36, 8)
    b.row("9", 17, 12, 36, 12)
    b.row("2", 18, 8, 40, 8)
    boards.append(b)
    b = Board("Bricklayer", "A wall of blocks, row on row")
    b.extra_ball(38, 5)
    for r in range(12, 15):
        b.row("2", r, 14 + (r % 2), 34, 3)
    boards.append(b)
    b = Board("Labyrinth", "Find the way between the reinforced walls")
    b.extra_ball(10, 5)
    b.row("7", 22, 1, 20)
    b.row("7", 22, 29, 48)
    b.row("7", 18, 14, 35)
    b.row("2", 12, 6, 42, 6)
    b.row("2", 15, 9, 45, 6)
    boards.append(b)
    b = Board("Killer Row", "A killer hides behind the blocks: do not let the ball reach it")
    b.row("2", 14, 18, 31)
    b.row("5", 18, 20, 29)
    b.row("7", 17, 18, 31)
    boards.append(b)
    b = Board("Fireworks", "Fireworks light up the corners while you work")
    b.extra_ball(12, 5)
    b.put("b", 3, 24)
    b.put("b", 46, 24)
    b.row("2", 12, 10, 39, 3)
    b.row("2", 15, 12, 37, 5)
    for i, c in enumerate(range(13, 38, 6)):
        b.coloured(i, c, 18)
    boards.append(b)
    b = Board("Grand Finale", "Everything at once. Good luck")
    b.extra_ball(14, 5)
    b.extra_ball(35, 5)
    b.row("7", 22, 4, 45, 3)
    for i, r in enumerate(range(12, 17, 4)):
        for c in range(8 + i, 42, 5):
            if (c + i) % 2 == 0:
                b.coloured(i, c, r)
            else:
                b.put("2", c, r)
    b.row("9", 20, 12, 36, 8)
    b.put("b", 3, 24)
    b.put("b", 46, 24)
    boards.append(b)
    return boards


def arena():
    # The third set: shapes and tricks, with the arena closed at different depths.
    boards = []
    b = Board("Smile", "It smiles back until you break it")
    for c in (16, 17, 31, 32):
        b.put("2", c, 18)
    for c in range(14, 36):
        r = 10 + int(abs(c - 24.5) ** 2 / 40)
        b.put("2", c, r)
    boards.append(b)
    b = Board("Arrowhead", "Blocks in the shape of an arrow")
    for k in range(7):
        b.put("2", 24 - k, 18 - k)
        b.put("2", 25 + k, 18 - k)
    b.rect("2", 24, 8, 25, 11)
    boards.append(b)
    b = Board("Bull's Eye", "Rings of blocks around a hard heart")
    b.extra_ball(14, 5)
    for dz in range(-4, 5):
        for dx in range(-6, 7):
            d = (dx / 1.5) ** 2 + dz ** 2
            if 11 <= d <= 16:
                b.put("2", 24 + dx, 15 + dz)
    b.put("9", 24, 15)
    b.put("9", 25, 15)
    boards.append(b)
    b = Board("Chessboard", "Light and dark squares of colour")
    b.extra_ball(36, 5)
    for r in range(12, 15):
        for c in range(15, 35):
            if (r + c) % 2 == 0:
                if (c // 2) % 2 == 0:
                    b.coloured((r // 2) % 5, c, r)
                else:
                    b.put("2", c, r)
    boards.append(b)
    b = Board("Double Trouble", "Two balls from the start, two walls in the way")
    b.extra_ball(10, 6)
    b.row("7", 20, 6, 18)
    b.row("7", 20, 31, 43)
    b.rect("2", 8, 12, 16, 13)
    b.rect("2", 33, 12, 41, 13)
    boards.append(b)
    b = Board("Space Invaders", "They march in rows. Get them first", ceiling=22)
    for r, c0 in ((12, 11), (16, 13)):
        for c in range(c0, c0 + 24, 5):
            b.row("2", r, c, c + 1)
    boards.append(b)
    b = Board("Stairs", "Step by step up to the top")
    b.extra_ball(40, 5)
    for k in range(8):
        b.row("2", 10 + k, 8 + 4 * k, 10 + 4 * k)
    boards.append(b)
    b = Board("Island", "Blocks on an island in a ring of hard walls")
    b.rect("2", 20, 12, 29, 14)
    b.row("7", 17, 16, 33)
    b.rect("7", 16, 9, 16, 17)
    b.rect("7", 33, 9, 33, 17)
    boards.append(b)
    b = Board("Fire Storm", "The fire ball burns through: aim it well", ceiling=22)
    b.extra_iball(30, 6)
    b.row("2", 12, 14, 35)
    b.row("9", 16, 16, 33, 3)
    boards.append(b)
    b = Board("Killer Square", "Killers in the middle: play around them")
    b.extra_ball(36, 5)
    b.rect("5", 23, 20, 26, 21)
    b.row("2", 12, 6, 43, 4)
    b.row("2", 16, 8, 41, 4)
    boards.append(b)
    b = Board("Crossroads", "Hard walls cross the field")
    b.extra_ball(14, 5)
    b.row("7", 18, 1, 20)
    b.row("7", 18, 29, 48)
    b.rect("7", 24, 19, 25, 24)
    b.row("2", 12, 8, 41, 3)
    b.row("2", 15, 9, 40, 3)
    boards.append(b)
    b = Board("Mirror", "Reflecters throw the ball back in")
    b.extra_ball(20, 5)
    b.row("c", 20, 4, 12)
    b.row("c", 20, 37, 45)
    b.row("2", 12, 12, 37, 2)
    b.row("9", 16, 16, 33, 3)
    boards.append(b)
    b = Board("Rainbow Wall", "Colour after colour, row on row")
    b.extra_ball(12, 5)
    for i, r in enumerate(range(11, 15)):
        for c in range(16, 34, 3):
            b.coloured(i, c + (i % 2), r)
    boards.append(b)
    b = Board("Castle", "Towers, a hard gate and a keep full of blocks")
    b.rect("7", 12, 10, 13, 20)
    b.rect("7", 36, 10, 37, 20)
    b.extra_ball(30, 5)
    b.row("9", 12, 18, 31, 3)
    b.row("2", 18, 15, 31)
    boards.append(b)
    b = Board("Last Stand", "Hard blocks, hard walls and a killer: the last test")
    b.extra_ball(36, 5)
    b.row("7", 22, 1, 48, 2)
    b.row("5", 24, 20, 29)
    b.row("9", 12, 12, 37, 5)
    b.row("2", 16, 12, 37, 3)
    b.row("2", 19, 15, 34, 4)
    boards.append(b)
    b = Board("Graduation", "Every piece of the game in one board. Finish the set")
    b.extra_ball(40, 6)
    b.put("b", 3, 24)
    b.put("b", 46, 24)
    b.row("7", 21, 8, 41, 3)
    b.row("9", 12, 14, 35, 7)
    for i, c in enumerate(range(12, 38, 5)):
        b.coloured(i, c, 15)
    b.row("2", 18, 13, 37, 4)
    boards.append(b)
    return boards


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "Boards")
    os.makedirs(folder, exist_ok=True)
    sets = [("01-Tutorial.brd", "Tutorial", "Eight short boards that teach the game", tutorial()),
            ("02-Classic.brd", "Classic", "Sixteen boards from easy to hard", classic()),
            ("03-Arena.brd", "Arena", "Sixteen boards of shapes and tricks", arena())]
    for filename, name, desc, boards in sets:
        assert len(boards) <= 40 and len({b.name for b in boards}) == len(boards), name
        write_set(folder, filename, name, desc, boards)


if __name__ == "__main__":
    main()
