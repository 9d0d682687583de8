#!/usr/bin/env python3
"""Writes the board sets that ship with Pellix (assets/Boards/*.brd).

Each board is drawn on a 50 x 50 grid of cell codes (the board file's raw lines):
  0 empty, 1 wall, 2 block, 3 paddle (the camera follows it), 4 ball, 5 killer,
  6 paddle piece, 7 hard wall (two hits), 8 worn hard wall, 9 hard block, b firework,
  c reflecter
Coloured blocks and fire balls (IBall) are object lines of their own, and so is the camera
(CAMERA below). Every board plays in the same walled arena on that grid (LEFT, WIDTH, FAR
below). The output is the same every run.

usage: tools/make_boards.py [OUTDIR]   (default: assets/Boards)
       SHOW_BOARDS=1 tools/make_boards.py OUTDIR   also prints each arena as text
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

# The arena: every board plays in a walled box of 16 x 16 cells in the middle of the near
# side of the grid (columns 17 to 32, rows 0 to 15), sized for the eye. The game's eye
# frames the box of a board's pieces (FrameArena in settings.txt): this one fills about
# 82 % of a 4:3 picture with the farthest block some 42 pixels wide at 1024 x 768. The
# near side is a row of killers, the far side and both sides are walls; inside are 14
# columns and 14 rows. Boards are drawn in the arena's own columns: 0 to 13, left to right.
LEFT, WIDTH, FAR = 18, 14, 15  # the first inside column, the inside width, the far wall's row

# The camera of every board. With FrameArena off the eye does what it did for the whole
# grid: the paddle's centre piece (code 3) carries "cam.x=my.x;" and this invisible piece
# (the "Camera" template has no parts) sets the eye's height. It stands on the field (x
# and z within 0..50) so that it stays in play and the editor saves it.
CAMERA = ("Camera", "cam.y=my.y;", 24, 33, 0)  # (name, act, x, eye height, z)
HEADER = "--o = object\no,name,Actions,x,y,z,\nM = Mouse\nS = Standalone\nD = Destructable\n"


class Board:
    def __init__(self, name, desc, paddle=5):
        assert len(name) <= 19 and len(desc) <= 79, name
        self.name, self.desc = name, desc
        self.cells = [["0"] * SIZE for _ in range(SIZE)]  # [row][grid column]
        # (name, act, x, y, z): the floor under it all, and the camera
        self.objects = [("Floor", "none;", 0, 0, 0), CAMERA]
        self.frame(paddle)

    def frame(self, paddle):
        for c in range(LEFT - 1, LEFT + WIDTH + 1):
            self.cells[0][c] = "5"
            self.cells[FAR][c] = "1"
        for r in range(1, FAR):
            self.cells[r][LEFT - 1] = "1"
            self.cells[r][LEFT + WIDTH] = "1"
        # The paddle near the killers, its centre piece under the ball.
        for c in range(6 - paddle // 2, 6 + paddle - paddle // 2):
            self.put("6", c, 1)
        self.put("3", 6, 1)
        self.put("4", 6, 3)

    def put(self, code, c, r):
        assert 0 <= c < WIDTH and 0 < r < FAR, (self.name, c, r)
        self.cells[r][LEFT + c] = code

    def row(self, code, r, c0, c1, step=1):
        for c in range(c0, c1 + 1, step):
            self.put(code, c, r)

    def rect(self, code, c0, r0, c1, r1):
        for r in range(r0, r1 + 1):
            self.row(code, r, c0, c1)

    def mirror(self, code, c, r):
        # A piece and its mirror image across the arena's middle.
        self.put(code, c, r)
        self.put(code, WIDTH - 1 - c, r)

    def extra_ball(self, c, r):
        # A second ball at the start, lost without costing a life while the first plays.
        self.put("4", c, r)

    def extra_iball(self, c, r):
        # A ball that passes through blocks; once lost it does not come back.
        self.put("0", c, r)
        self.objects.append(("IBall", "Iball;", LEFT + c, 0, r))

    def coloured(self, index, c, r):
        self.put("0", c, r)
        self.objects.append((COLOURED[index % len(COLOURED)], "Dest;NFNL;50Points;", LEFT + c, 0, r))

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
    a.row("2", 10, 3, 10)
    b = Board("Hard Walls", "Grey walls take two hits and then stay; blocks still go at once")
    b.row("7", 12, 0, 3)
    b.row("7", 12, 10, 13)
    b.row("2", 9, 1, 13, 3)
    b.row("9", 11, 5, 8, 3)
    c = Board("Bonuses", "Catch what falls: points, extra balls, lives. Avoid the skull")
    c.row("2", 9, 1, 12, 2)
    for i, col in enumerate(range(2, 12, 3)):
        c.coloured(i, col, 12)
    d = Board("Aim", "Where the ball meets the paddle decides where it goes")
    d.row("2", 9, 0, 2)
    d.row("2", 9, 11, 13)
    d.row("2", 12, 5, 8)
    g = Board("Corridor", "A narrow hall of blocks")
    g.rect("7", 3, 7, 3, 12)
    g.rect("7", 10, 7, 10, 12)
    g.row("1", 12, 4, 9)
    g.row("2", 10, 4, 9)
    e = Board("Two Balls", "A second ball joins in: keep both in play")
    e.extra_ball(9, 4)
    e.row("2", 9, 0, 13, 2)
    e.row("2", 12, 1, 13, 3)
    f = Board("Fire Ball", "The glowing ball passes through blocks and does not come back")
    f.extra_iball(3, 4)
    f.rect("2", 3, 9, 10, 10)
    f.row("9", 12, 2, 11, 3)
    h = Board("Hard Blocks", "Dark blocks crack at the first hit and break at the second")
    h.row("9", 9, 1, 12, 3)
    h.row("2", 12, 0, 13, 3)
    return [a, b, c, d, g, e, f, h]


def classic():
    boards = []
    b = Board("Opening", "A gentle row of blocks to warm up")
    b.row("2", 10, 1, 13, 2)
    boards.append(b)
    b = Board("Checkers", "Every other block, every other row")
    for r in (8, 10, 12):
        b.row("2", r, r // 2 % 2, 13, 2)
    boards.append(b)
    b = Board("Rainbow", "Five colours, one ball")
    for i, r in enumerate(range(8, 13)):
        for c in range(i, WIDTH - i, 2):
            b.coloured(i, c, r)
    boards.append(b)
    b = Board("The Gate", "Hard walls guard the way in")
    b.row("7", 12, 0, 4)
    b.row("7", 12, 9, 13)
    b.row("2", 9, 1, 13, 3)
    b.row("2", 13, 5, 8)
    boards.append(b)
    b = Board("Pyramid", "Built from the top down")
    for k, r in enumerate(range(12, 7, -1)):
        b.row("2", r, 5 - k, 8 + k, 2)
    b.put("9", 6, 13)
    b.put("9", 7, 13)
    boards.append(b)
    b = Board("Twin Towers", "Two stacks of blocks with a hard cap on each")
    b.extra_ball(9, 4)
    b.rect("2", 1, 8, 2, 11)
    b.rect("2", 11, 8, 12, 11)
    b.row("9", 12, 1, 2)
    b.row("9", 12, 11, 12)
    boards.append(b)
    b = Board("Fortress", "Break through the walls to reach the keep")
    b.row("7", 13, 2, 11)
    b.rect("7", 2, 10, 2, 12)
    b.rect("7", 11, 10, 11, 12)
    b.row("2", 11, 4, 9)
    b.row("9", 12, 5, 8, 3)
    b.row("2", 8, 1, 12, 2)
    boards.append(b)
    b = Board("Columns", "Stacks of blocks with gaps between them")
    for c in (1, 4, 9, 12):
        b.rect("2", c, 8, c, 12)
    boards.append(b)
    b = Board("Diamonds", "Cut the gems out of their settings; a second ball helps")
    b.extra_ball(10, 4)
    for cx, cz in ((3, 10), (10, 10)):
        for dz in range(-2, 3):
            w = 2 - abs(dz)
            b.row("2", cz + dz, cx - w, cx + w, 2)
        b.put("9", cx, cz)
    boards.append(b)
    b = Board("Zigzag", "Walls that fold the path back and forth")
    b.row("7", 9, 0, 6)
    b.row("7", 12, 7, 13)
    b.row("2", 7, 1, 13, 3)
    b.rect("2", 9, 10, 12, 10)
    b.row("2", 13, 1, 5, 2)
    boards.append(b)
    b = Board("Hard Rain", "Hard blocks everywhere, and two balls to break them")
    b.extra_ball(3, 4)
    b.row("9", 8, 1, 12, 4)
    b.row("2", 9, 3, 11, 4)
    b.row("9", 11, 3, 11, 4)
    b.row("2", 12, 1, 13, 4)
    boards.append(b)
    b = Board("Bricklayer", "A wall of blocks, row on row")
    b.extra_ball(10, 4)
    for r in range(9, 12):
        b.row("2", r, 1 + (r % 2), 12, 2)
    boards.append(b)
    b = Board("Labyrinth", "Find the way between the reinforced walls")
    b.extra_ball(2, 4)
    b.row("7", 12, 0, 2)
    b.row("7", 12, 11, 13)
    b.row("7", 10, 5, 8)
    b.row("2", 7, 0, 13, 3)
    b.row("2", 8, 1, 13, 3)
    b.put("2", 1, 11)
    b.put("2", 12, 11)
    b.row("2", 13, 3, 4)
    b.row("2", 13, 9, 10)
    boards.append(b)
    b = Board("Killer Row", "A killer hides behind the blocks: do not let the ball reach it")
    b.row("2", 9, 3, 10)
    b.row("7", 11, 3, 10)
    b.row("5", 12, 4, 9)
    boards.append(b)
    b = Board("Fireworks", "Fireworks light up the corners while you work")
    b.extra_ball(3, 4)
    b.put("b", 0, 14)
    b.put("b", 13, 14)
    b.row("2", 8, 0, 13, 3)
    b.row("2", 10, 1, 13, 4)
    for i, c in enumerate(range(1, 13, 3)):
        b.coloured(i, c, 12)
    boards.append(b)
    b = Board("Grand Finale", "Everything at once. Good luck")
    b.extra_ball(2, 4)
    b.extra_ball(11, 4)
    b.row("7", 13, 1, 12, 3)
    for i, r in enumerate((8, 10)):
        for c in range(i, WIDTH, 2):
            if (c // 2 + i) % 2 == 0:
                b.coloured(i, c, r)
            else:
                b.put("2", c, r)
    b.put("9", 3, 12)
    b.put("9", 10, 12)
    b.put("b", 0, 14)
    b.put("b", 13, 14)
    boards.append(b)
    return boards


def arena():
    # The third set: shapes and tricks.
    boards = []
    b = Board("Smile", "It smiles back until you break it")
    for c in (3, 4, 9, 10):
        b.put("2", c, 12)
    for c in range(1, 13):
        b.put("2", c, 7 + int(abs(c - 6.5) ** 2 / 12))
    boards.append(b)
    b = Board("Arrowhead", "Blocks in the shape of an arrow")
    for k in range(5):
        b.put("2", 6 - k, 12 - k)
        b.put("2", 7 + k, 12 - k)
    b.rect("2", 6, 6, 7, 8)
    boards.append(b)
    b = Board("Bull's Eye", "Rings of blocks around a hard heart")
    b.extra_ball(2, 4)
    for dz in range(-3, 4):
        for dx in range(-6, 6):
            d = ((dx + 0.5) / 1.6) ** 2 + dz ** 2
            if 5 <= d <= 9:
                b.put("2", 6 + dx + 1, 10 + dz)
    b.put("9", 6, 10)
    b.put("9", 7, 10)
    boards.append(b)
    b = Board("Chessboard", "Light and dark squares of colour")
    b.extra_ball(10, 4)
    for r in range(9, 12):
        for c in range(1, 13):
            if (r + c) % 2 == 0:
                if (c // 2) % 2 == 0:
                    b.coloured(r % 5, c, r)
                else:
                    b.put("2", c, r)
    boards.append(b)
    b = Board("Double Trouble", "Two balls from the start, two walls in the way")
    b.extra_ball(2, 5)
    b.row("7", 12, 0, 4)
    b.row("7", 12, 9, 13)
    b.rect("2", 0, 8, 3, 9)
    b.rect("2", 10, 8, 13, 9)
    boards.append(b)
    b = Board("Space Invaders", "They march in rows. Get them first")
    for r, c0 in ((8, 0), (11, 1)):
        for c in range(c0, WIDTH - 1, 3):
            b.row("2", r, c, c + 1)
    boards.append(b)
    b = Board("Stairs", "Step by step up to the top")
    b.extra_ball(11, 4)
    for k in range(7):
        b.row("2", 7 + k, 2 * k, 2 * k + 1)
    boards.append(b)
    b = Board("Island", "Blocks on an island in a ring of hard walls")
    b.rect("2", 5, 9, 8, 10)
    b.row("7", 12, 3, 10)
    b.rect("7", 3, 7, 3, 12)
    b.rect("7", 10, 7, 10, 12)
    boards.append(b)
    b = Board("Fire Storm", "The fire ball burns through: aim it well")
    b.extra_iball(9, 4)
    b.row("2", 9, 1, 12)
    b.row("9", 12, 2, 11, 3)
    boards.append(b)
    b = Board("Killer Square", "Killers in the middle: play around them")
    b.extra_ball(10, 4)
    b.rect("5", 6, 12, 7, 13)
    b.row("2", 8, 0, 13, 3)
    b.row("2", 10, 1, 13, 3)
    boards.append(b)
    b = Board("Crossroads", "Hard walls cross the field")
    b.extra_ball(2, 4)
    b.row("7", 11, 2, 4)
    b.row("7", 11, 9, 11)
    b.rect("7", 6, 12, 7, 13)
    b.row("2", 8, 0, 13, 2)
    b.row("2", 13, 0, 1)
    b.row("2", 13, 12, 13)
    b.row("2", 10, 5, 8)
    boards.append(b)
    b = Board("Mirror", "Reflecters throw the ball back in")
    b.extra_ball(4, 4)
    b.row("c", 11, 0, 2)
    b.row("c", 11, 11, 13)
    b.row("2", 8, 0, 13, 2)
    b.row("9", 12, 3, 10, 7)
    boards.append(b)
    b = Board("Rainbow Wall", "Colour after colour, row on row")
    b.extra_ball(2, 4)
    for i, r in enumerate(range(9, 13)):
        for c in range(1 + i % 2, 13, 3):
            b.coloured(i, c, r)
    boards.append(b)
    b = Board("Castle", "Towers, a hard gate and a keep full of blocks")
    b.rect("7", 0, 7, 1, 13)
    b.rect("7", 12, 7, 13, 13)
    b.extra_ball(10, 4)
    b.row("9", 12, 3, 10, 3)
    b.row("2", 10, 3, 10)
    boards.append(b)
    b = Board("Last Stand", "Hard blocks, hard walls and a killer: the last test")
    b.extra_ball(10, 4)
    b.row("7", 12, 0, 13, 2)
    b.row("5", 13, 5, 8)
    b.row("9", 8, 1, 13, 4)
    b.row("2", 10, 0, 13, 3)
    boards.append(b)
    b = Board("Graduation", "Every piece of the game in one board. Finish the set")
    b.extra_ball(11, 5)
    b.put("b", 0, 14)
    b.put("b", 13, 14)
    b.row("7", 12, 1, 13, 3)
    b.row("9", 8, 2, 11, 9)
    for i, c in enumerate(range(1, 14, 3)):
        b.coloured(i, c, 10)
    b.row("2", 13, 2, 11, 3)
    boards.append(b)
    return boards


def show(board):
    # The arena as text, far wall first: for looking at a layout while drawing it.
    rows = []
    for r in range(FAR, -1, -1):
        rows.append("".join(board.cells[r][LEFT - 1:LEFT + WIDTH + 1]).replace("0", "."))
    return "\n".join(rows)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "Boards")
    os.makedirs(folder, exist_ok=True)
    sets = [("01-Tutorial.brd", "Tutorial", "Eight short boards that teach the game", tutorial()),
            ("02-Classic.brd", "Classic", "Sixteen boards from easy to hard", classic()),
            ("03-Arena.brd", "Arena", "Sixteen boards of shapes and tricks", arena())]
    for filename, name, desc, boards in sets:
        if os.environ.get("SHOW_BOARDS"):
            for b in boards:
                print(b.name + "\n" + show(b) + "\n")
        assert len(boards) <= 40 and len({b.name for b in boards}) == len(boards), name
        write_set(folder, filename, name, desc, boards)


if __name__ == "__main__":
    main()
