#!/usr/bin/env python3
"""Writes the board sets that ship with Pellix (assets/Boards/*.brd).

Each board is drawn on a 50 x 50 grid of cell codes (the board file's raw lines):
  0 empty, 1 wall, 2 block, 3 paddle (the camera follows it), 4 ball, 5 killer,
  6 paddle piece, 7 hard wall (two hits), 8 worn hard wall, 9 hard block, b firework,
  c reflecter
Coloured blocks, cracked hard blocks (H2Block) and fire balls (IBall) are object lines of
their own, and so is the camera (CAMERA below). Every board plays in the same walled arena
on that grid (LEFT, WIDTH, FAR below). The output is the same every run.

Boards are drawn as pictures, far row first, one character a cell of the arena's 14 columns:
  .  empty                  #  block (the set's own colour)   r b g y p  coloured blocks
  H  hard block (two hits)  w  cracked hard block (one hit)   X  hard wall   x  worn hard wall
  |  wall                   K  killer                         M  reflecter   *  firework
  o  a second ball          i  a fire ball

Each set has a look (floor, walls, backdrop and a palette of block colours, made by
pellix_gen_assets) named in its file's "setting" record, and its boards grow harder from
the first to the last: more pieces, more hard ones, killers, a narrower paddle.

usage: tools/make_boards.py [OUTDIR]   (default: assets/Boards)
       SHOW_BOARDS=1 tools/make_boards.py OUTDIR   also prints each arena as text
"""
import math
import os
import sys

SIZE = 50
COLOURED = {"r": "RedBlock", "b": "BlueBlock", "g": "GreenBlock", "y": "YellowBlock", "p": "PurpleBlock"}
CELL = {".": "0", "#": "2", "H": "9", "X": "7", "x": "8", "|": "1", "K": "5", "M": "c", "*": "b", "o": "4"}
BLOCK_ACT = "Dest;NFNL;50Points;"

# The arena: every board plays in a walled box of 16 x 16 cells in the middle of the near
# side of the grid (columns 17 to 32, rows 0 to 15), sized for the eye. The game's eye
# frames the box of a board's pieces (FrameArena in settings.txt): this one fills about
# 82 % of a 4:3 picture with the farthest block some 42 pixels wide at 1024 x 768. The
# near side is a row of killers, the far side and both sides are walls; inside are 14
# columns and 14 rows. Boards are drawn in the arena's own columns: 0 to 13, left to right.
LEFT, WIDTH, FAR = 18, 14, 15  # the first inside column, the inside width, the far wall's row
TOP, LOWEST = 14, 4  # pieces stand in rows 4 to 14: the paddle and the balls start below

# The camera of every board. With FrameArena off the eye does what it did for the whole
# grid: the paddle's centre piece (code 3) carries "cam.x=my.x;" and this invisible piece
# (the "Camera" template has no parts) sets the eye's height. It stands on the field (x
# and z within 0..50) so that it stays in play and the editor saves it.
CAMERA = ("Camera", "cam.y=my.y;", 24, 33, 0)  # (name, act, x, eye height, z)
HEADER = "--o = object\no,name,Actions,x,y,z,\nM = Mouse\nS = Standalone\nD = Destructable\n"
RECORDS = 900  # the reader takes 900 records (lines) of a file after its header


class Board:
    def __init__(self, name, desc, paddle=5):
        assert len(name) <= 19 and len(desc) <= 79, name
        self.name, self.desc = name, desc
        self.cells = [["0"] * SIZE for _ in range(SIZE)]  # [row][grid column]
        # (name, act, x, y, z): the floor under it all, and the camera
        self.objects = [("Floor", "none;", 0, 0, 0), CAMERA]
        self.extra = {}  # (c, r) -> object line of a piece that has no cell code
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
        self.extra.pop((c, r), None)

    def piece(self, ch, c, r):
        """One cell of a picture."""
        if ch in CELL:
            if ch != ".":
                self.put(CELL[ch], c, r)
        elif ch in COLOURED:
            self.put("0", c, r)
            self.extra[(c, r)] = (COLOURED[ch], BLOCK_ACT)
        elif ch == "w":
            self.put("0", c, r)
            self.extra[(c, r)] = ("H2Block", "Dest;NFNL;10Points;")
        elif ch == "i":
            self.put("0", c, r)
            self.extra[(c, r)] = ("IBall", "Iball;")
        else:
            raise ValueError("%s: no piece '%s'" % (self.name, ch))

    def draw(self, picture, top=TOP):
        """A picture, far row first; lines narrower than the arena are centred."""
        lines = [line.strip() for line in picture.strip("\n").split("\n")]
        for k, line in enumerate(lines):
            r = top - k
            assert LOWEST <= r <= TOP or set(line) <= {"."}, (self.name, r)
            c0 = (WIDTH - len(line)) // 2
            for i, ch in enumerate(line):
                self.piece(ch, c0 + i, r)
        return self

    def ball(self, c, r=3):
        self.put("4", c, r)
        return self

    def fire(self, c, r=3):
        self.piece("i", c, r)
        return self

    def count(self):
        inside = [self.cells[r][LEFT + c] for r in range(1, FAR) for c in range(WIDTH)]
        blocks = sum(1 for code in inside if code in "29")
        return blocks + sum(1 for (name, act) in self.extra.values() if "Dest;" in act)

    def difficulty(self):
        """What the board asks of a player: every hit its blocks take, more for killers in
        the field, hard walls and a narrower paddle, less for each ball beyond the first."""
        inside = [self.cells[r][LEFT + c] for r in range(1, FAR) for c in range(WIDTH)]
        hits = self.count() + inside.count("9")
        killers = inside.count("5")
        hard_walls = inside.count("7") + inside.count("8")
        paddle = inside.count("3") + inside.count("6")
        balls = inside.count("4") + sum(1 for (name, act) in self.extra.values() if name == "IBall")
        return hits + 3 * killers + hard_walls + 10 * (5 - paddle) - 8 * (balls - 1)

    def text(self):
        objects = list(self.objects)
        for (c, r) in sorted(self.extra, key=lambda k: (-k[1], k[0])):
            name, act = self.extra[(c, r)]
            objects.append((name, act, LEFT + c, 0, r))
        out = ["board`%s,%s,\n" % (self.name, self.desc)]
        slot = 0
        for r in range(SIZE - 1, -1, -1):
            line = "\traw`%d," % r
            for c in range(SIZE):
                line += self.cells[r][c] + ","
            for (name, act, x, y, z) in objects:
                if z == r:
                    out.append("\to`%s,%s,%d,%d,%d,\t\\\\%d\n" % (name, act, x, y, z, slot))
                    slot += 1
            # Empty rows are left out: the reader takes at most 900 lines from a file.
            if any(code != "0" for code in self.cells[r]):
                out.append(line + "\n")
        return "".join(out)


def write_set(folder, filename, name, desc, look, boards):
    assert len(name) <= 19 and len(desc) <= 79
    assert len(boards) <= 40 and len({b.name for b in boards}) == len(boards), name
    setting = "setting`%sfloor,%swall,%sback,%s,\n" % (look, look, look, look)
    body = setting + "".join(b.text() for b in boards)
    assert body.count("\n") <= RECORDS, (filename, body.count("\n"))
    for b in boards:
        assert b.count() >= 30, (b.name, b.count())
    text = HEADER + "`tb10,%s,%s,\n" % (name, desc) + body
    with open(os.path.join(folder, filename), "w", newline="\n") as f:
        f.write(text)


# ---- Patterns ----

FONT = {  # capitals of 3 x 5 cells, far row first
    "A": [".#.", "#.#", "###", "#.#", "#.#"], "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"], "G": [".##", "#..", "#.#", "#.#", ".##"],
    "H": ["#.#", "#.#", "###", "#.#", "#.#"], "I": ["###", ".#.", ".#.", ".#.", "###"],
    "N": ["#.#", "###", "###", "###", "#.#"], "O": [".#.", "#.#", "#.#", "#.#", ".#."],
    "P": ["##.", "#.#", "##.", "#..", "#.."], "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "Z": ["###", "..#", ".#.", "#..", "###"],
}


def glyph(ch):
    return FONT[ch]


def word(text, fill="#", gap=1, ground="."):
    """A word in 3 x 5 capitals as picture lines, its strokes of `fill` on `ground`."""
    rows = ["" for _ in range(5)]
    for k, ch in enumerate(text):
        g = glyph(ch) if ch != " " else ["..."] * 5
        for i in range(5):
            rows[i] += ("." * gap if k else "") + g[i]
    return "\n".join(r.center(WIDTH, ".").replace("#", "F").replace(".", ground).replace("F", fill) for r in rows)


def rows_of(n, line):
    return "\n".join([line] * n)


def mirror_line(half):
    """A line of 14 from its left 7 cells."""
    return half + half[::-1]


def mirrored(picture):
    return "\n".join(mirror_line(line.strip()) for line in picture.strip().split("\n"))


def stripes(kinds, width=WIDTH):
    """Rows in the order given, each filled with one kind."""
    return "\n".join(k * width if len(k) == 1 else k for k in kinds)


def ring(cx, cz, r0, r1, fill, inner=None, squash=1.0):
    """Cells (c, row) between radii r0 and r1 around (cx, cz); inside r0 `inner`."""
    out = []
    for r in range(LOWEST, TOP + 1):
        for c in range(WIDTH):
            d = math.hypot((c - cx) * squash, r - cz)
            if r0 <= d <= r1:
                out.append((fill, c, r))
            elif inner and d < r0:
                out.append((inner, c, r))
    return out


def place(board, cells):
    for ch, c, r in cells:
        board.piece(ch, c, r)
    return board


# ---- The sets ----


def tutorial():
    # A board ends a minute after it starts: the remaining blocks explode and cost points.
    # The first ones are cleared well within that minute; later ones teach one piece each.
    boards = []
    boards.append(Board("First Steps", "Move the mouse to steer the paddle and break every block").draw(
        rows_of(3, "..##########.."), top=12))
    boards.append(Board("Hard Walls", "Grey walls take two hits and then stay; blocks still go at once").draw("""
        ..............
        XXXX......XXXX
        ..............
        .############.
        .############.
        ..##########..
        """, top=12))
    boards.append(Board("Bonuses", "Catch what falls: points, extra balls, lives. Avoid the skull").draw("""
        .r.b.g.y.p.r..
        ..............
        ##############
        .#.#.#.#.#.#.#
        ##############
        """, top=12))
    boards.append(Board("Aim", "Where the ball meets the paddle decides where it goes").draw("""
        ###........###
        ###........###
        ###...##...###
        ###...##...###
        ......##......
        ......##......
        """, top=12))
    boards.append(Board("Corridor", "A narrow hall of blocks, and more on either side").draw("""
        ...X||||||X...
        ...X######X...
        ...X######X...
        ...X######X...
        ...X######X...
        ...X......X...
        ##.X......X.##
        ##.X......X.##
        """, top=13))
    boards.append(Board("Two Balls", "A second ball joins in: keep both in play").ball(9, 4).draw("""
        #.#.#.#.#.#.#.
        .#.#.#.#.#.#.#
        #.#.#.#.#.#.#.
        .#.#.#.#.#.#.#
        #.#.#.#.#.#.#.
        .#.#.#.#.#.#.#
        #.#.#.#.#.#.#.
        .#.#.#.#.#.#.#
        """, top=14))
    boards.append(Board("Fire Ball", "The glowing ball passes through blocks and does not come back").fire(3, 4).draw("""
        ..H..H..H..H..
        ..##########..
        ..##########..
        ..##########..
        ..##########..
        ..##########..
        """, top=13))
    boards.append(Board("Hard Blocks", "Dark blocks crack at the first hit and break at the second").draw("""
        ##############
        ..............
        .H.H.H.H.H.H.H
        ..............
        ##############
        ##############
        """, top=13))
    boards.append(Board("Killers", "A killer takes the ball: break the blocks in front of it").draw("""
        ....KKKKKK....
        ..##########..
        ..##########..
        ..............
        ##..######..##
        ##..######..##
        """, top=13))
    boards.append(Board("Reflecters", "Mirrors throw the ball back: use them to reach the corners").draw("""
        ##M........M##
        ##..........##
        ..##########..
        ..##rbgypr##..
        ..##########..
        ..##########..
        MM..........MM
        """, top=13))
    return boards


def classic():
    # Rows, bricks and pyramids: the game as it has always been played.
    b = []
    b.append(Board("Opening", "Three gentle rows to warm up").draw(stripes([".############.", "", ".############.", "", ".############."]), top=11))
    b.append(Board("Bricklayer", "A wall of bricks, row on row").draw(
        "\n".join(("##.##.##.##.##" if k % 2 == 0 else ".##.##.##.##.#") for k in range(6)), top=12))
    b.append(Board("Checkers", "Every other block, every other row").draw(
        "\n".join(("#.#.#.#.#.#.#." if k % 2 == 0 else ".#.#.#.#.#.#.#") for k in range(9)), top=13))
    b.append(Board("Rainbow", "Five colours, one ball").draw("""
        rrrrrrrrrrrrrr
        ..............
        bbbbbbbbbbbbbb
        ##############
        ##############
        ##############
        """, top=13))
    b.append(Board("Pyramid", "Built from the top down").draw("""
        ......HH......
        .....####.....
        ....######....
        ...########...
        ..##########..
        .############.
        ##############
        """, top=13))
    b.append(Board("The Gate", "Hard walls guard the way in").draw("""
        ##############
        ##############
        ##############
        XXXXX....XXXXX
        ..............
        .####....####.
        """, top=14))
    b.append(Board("Twin Towers", "Two stacks of blocks with a hard cap on each").ball(9, 4).draw(
        rows_of(2, ".HHHH....HHHH.") + "\n" + rows_of(7, ".####....####."), top=13))
    b.append(Board("Columns", "Stacks of blocks with gaps between them").draw(
        rows_of(9, "##.##.##.##.##"), top=13))
    b.append(Board("Diamonds", "Cut the gems out of their settings").draw("""
        ..#.......#...
        .###.....###..
        ##H##...##H##.
        .###.....###..
        ..#....#..#...
        ......###.....
        .....##H##....
        ......###.....
        .......#......
        """, top=14))
    b.append(Board("Zigzag", "Walls that fold the path back and forth").draw("""
        ##############
        ##############
        XXXXXXXX......
        ..............
        ......XXXXXXXX
        ##############
        ##############
        """, top=14))
    b.append(Board("Layers", "Soft, hard and soft again").draw(stripes(["#", "#", "H", "#", "#", "H", "#", "#"]), top=13))
    b.append(Board("Hard Rain", "Hard blocks everywhere, and two balls to break them").ball(3, 4).draw(
        "\n".join(("H#H#H#H#H#H#H#" if k % 2 == 0 else "#H#H#H#H#H#H#H") for k in range(7)), top=13))
    b.append(Board("Fortress", "Break through the walls to reach the keep").draw("""
        ##############
        #XXXXXXXXXXXX#
        #X###HH###..X#
        #X##########X#
        #X##########X#
        #X..........X#
        ##..........##
        """, top=14))
    b.append(Board("Labyrinth", "Find the way between the reinforced walls").ball(2, 4).draw("""
        ##############
        ###X######X###
        ...X..##..X...
        #####X##X#####
        ##...X..X...##
        ###X######X###
        ...X......X...
        ##############
        """, top=14))
    b.append(Board("Killer Row", "A killer hides behind the blocks: do not let the ball reach it").draw("""
        ##############
        ....KKKKKK....
        ##############
        ##############
        XXX########XXX
        ##############
        """, top=14))
    b.append(Board("Fireworks", "Fireworks light up the corners while you work").ball(3, 4).draw("""
        *...r.b.g.y..*
        ##############
        #H##H##H##H##H
        ##############
        ##############
        H##H##H##H##H#
        ##############
        """, top=14))
    b.append(Board("Full House", "Every cell a block: the ball never rests").ball(11, 4).draw(
        rows_of(9, "#" * 14), top=13))
    b.append(Board("Grand Finale", "Everything at once. Good luck", paddle=3).ball(2, 4).ball(11, 4).draw("""
        *r#b#g#y#p#r#*
        HHHHHHHHHHHHHH
        HHHHHHHHHHHHHH
        ##K########K##
        ##############
        X#X#X#X#X#X#X#
        ##############
        ##############
        """, top=14))
    return b


def arena():
    # Pictures and tricks.
    b = []
    b.append(Board("Smile", "It smiles back until you break it").draw("""
        ....######....
        ..##########..
        .###yy##yy###.
        .###yy##yy###.
        .############.
        .##r######r##.
        ..##rrrrrr##..
        ....######....
        """, top=13))
    b.append(Board("Arrowhead", "Blocks in the shape of an arrow").draw("""
        ......rr......
        .....####.....
        ....######....
        ...########...
        ..####HH####..
        .b###....###b.
        ......yy......
        ......yy......
        ......gg......
        """, top=14))
    b.append(Board("Heart", "Break it gently").draw("""
        ..rrr....rrr..
        .#####..#####.
        ##############
        ##############
        .############.
        ..##########..
        ...########...
        ....######....
        .....####.....
        ......##......
        """, top=14))
    b.append(Board("Space Invaders", "They march in rows. Get them first").draw("""
        .#...#..#...#.
        ..#.#....#.#..
        .#####..#####.
        ##.#.####.#.##
        ##############
        #.###.##.###.#
        #.#.#.##.#.#.#
        ..#.#....#.#..
        """, top=14))
    b.append(Board("Bull's Eye", "Rings of blocks around a hard heart").ball(2, 4))
    place(b[-1], ring(6.5, 9.5, 3.6, 5.2, "#", squash=0.9) + ring(6.5, 9.5, 0, 1.6, "H", squash=0.9) +
          ring(6.5, 9.5, 2.2, 2.8, "y", squash=0.9))
    b.append(Board("Chessboard", "Light and dark squares of colour").ball(10, 4).draw(
        "\n".join("".join(("#" if ((c // 2) + (k // 2)) % 2 == 0 else "H") for c in range(14)) for k in range(6)), top=13))
    b.append(Board("Mushroom", "A toadstool of hard spots").draw("""
        ....######....
        ..##H####H##..
        .####HHHH####.
        ##H########H##
        ##############
        ....#rrrr#....
        ....#rrrr#....
        ....######....
        """, top=14))
    b.append(Board("Stairs", "Step by step up to the top").ball(11, 4).draw(
        "\n".join("." * (2 * k) + "#" * (14 - 2 * k) for k in range(6, -1, -1)), top=13))
    b.append(Board("Island", "Blocks on an island in a ring of hard walls").draw("""
        ###..####..###
        .XXXXX..XXXXX.
        .X##########X.
        .X##HHHHHH##X.
        .X##########X.
        .X..........X.
        .XXXX....XXXX.
        """, top=14))
    b.append(Board("Fire Storm", "The fire ball burns through: aim it well").fire(9, 4).draw(
        stripes(["H.H.H.H.H.H.H.", "#", "#", "#", "#", "#", "#", "H.H.H.H.H.H.H."]), top=13))
    b.append(Board("Crossroads", "Hard walls cross the field").ball(2, 4).draw("""
        #####.XX.#####
        #####.XX.#####
        #####.XX.#####
        ..............
        XXX...##...XXX
        ..............
        #####.##.#####
        #####.##.#####
        """, top=14))
    b.append(Board("Mirror", "Reflecters throw the ball back in").ball(4, 4).draw("""
        M############M
        ##############
        #H##########H#
        MMM........MMM
        ...########...
        ...########...
        """, top=14))
    b.append(Board("Killer Square", "Killers in the middle: play around them").ball(10, 4).draw("""
        ##############
        ####.KKKK.####
        ####.K..K.####
        ####.KKKK.####
        ##############
        ##############
        """, top=14))
    b.append(Board("Castle", "Towers, a hard gate and a keep full of blocks").ball(10, 4).draw("""
        H.H.......H.H.
        ###........###
        ###.H.HH.H.###
        ###.######.###
        ###.##HH##.###
        ###.######.###
        XXX.XX..XX.XXX
        """.replace(" ", ""), top=14))
    b.append(Board("Spiral", "Round and round to the middle", paddle=4).ball(10, 4).draw("""
        ##############
        H............#
        H.##########.#
        H.#........#.#
        H.#.######.#.#
        H.#.#HH....#.#
        H.#.######.#.#
        H.#........#.#
        H.##########.#
        """, top=14))
    b.append(Board("Last Stand", "Hard blocks, hard walls and a killer: the last test", paddle=4).ball(10, 4).draw("""
        HHHHHHHHHHHHHH
        #####KKKK#####
        ##############
        X.X.X.X.X.X.X.
        HHHHHHHHHHHHHH
        ##############
        """, top=14))
    b.append(Board("Graduation", "Every piece of the game in one board. Finish the set", paddle=3).ball(11, 5).draw("""
        *.r.b.g.y.p..*
        HHHHHHHHHHHHHH
        HHHHHHHHHHHHHH
        ##############
        X.X.X#KK#X.X.X
        ##############
        wwwwwwwwwwwwww
        HHHHHHHHHHHHHH
        ##############
        """, top=14))
    b.append(Board("The Wall", "Fourteen across and nine deep, with hard ones in between", paddle=3).ball(2, 4).draw(
        "\n".join(("#H" * 7 if k % 3 == 1 else "#" * 14) for k in range(9)), top=13))
    return b


def glacier():
    # Ice: mirrors, crystals and walls that wear thin.
    b = []
    b.append(Board("Thin Ice", "Cracked blocks break at one touch").draw(
        stripes(["w", "", "#", "#", "", "w"]), top=11))
    b.append(Board("Snowflake", "Six arms of frost").draw("""
        ......##......
        ..#...##...#..
        ...#..##..#...
        ....#.##.#....
        ##############
        ....#.##.#....
        ...#..##..#...
        ..#...##...#..
        ......##......
        """, top=14).draw(rows_of(1, "bbbb......bbbb"), top=5))
    b.append(Board("Icicles", "They hang from the far wall").draw("""
        ##############
        ##############
        #.##.##.##.##.
        #.##.##.##.##.
        #..#..#..#..#.
        #..#..#..#..#.
        """, top=14))
    b.append(Board("Floes", "Floating plates of ice").ball(10, 4).draw("""
        ####......####
        ####......####
        ......##......
        ...########...
        ...########...
        ......##......
        ####......####
        ####......####
        """, top=14))
    b.append(Board("Crystal", "A gem of hard ice").draw("""
        ......H.......
        .....###......
        ....#####.....
        ...###H###....
        ..#########...
        .#####H#####..
        ..#########...
        ...#######....
        ....#####.....
        .....###......
        """.replace("\n", "\n"), top=14))
    b.append(Board("Glacier Face", "A wall of ice cracking from below").draw(
        stripes(["#", "#", "#", "w", "w", "#", "#", "w"]), top=14))
    b.append(Board("Penguins", "Four of them, standing in a row").draw("""
        .##..##..##..#
        #yy##yy##yy##y
        ####.###.###.#
        #bb##bb##bb##b
        ####.###.###.#
        .##..##..##..#
        ....y...y...y.
        """, top=13))
    b.append(Board("Frozen Mirror", "Reflecters on the ice").ball(4, 4).draw("""
        MM##########MM
        ..##########..
        ..##HHHHHH##..
        ..##########..
        M............M
        ..M........M..
        """, top=14))
    b.append(Board("Crevasse", "A gap down the middle: bounce off its sides").draw(
        rows_of(9, "######..######"), top=13))
    b.append(Board("Igloo", "A dome of snow blocks with a door").draw("""
        ....######....
        ..##########..
        .###H####H###.
        ##############
        ##############
        #####....#####
        #####....#####
        """, top=13))
    b.append(Board("Frost Lines", "Worn walls across the field").ball(3, 4).draw("""
        ##############
        ##############
        xx..xxxxxx..xx
        ##############
        ##############
        ..xxxx..xxxx..
        ##############
        """, top=14))
    b.append(Board("Polar Night", "Dark and hard").draw(
        stripes(["H", "#", "H", "#", "#", "H", "#"]), top=13))
    b.append(Board("Avalanche", "It all comes down at once", paddle=4).ball(11, 4).draw(
        "\n".join("#" * 14 for _ in range(5)) + "\n" +
        "\n".join(("#" * (14 - 2 * k)).center(14, ".") for k in range(1, 5)), top=14))
    b.append(Board("Ice Maze", "Worn and hard walls wind between the blocks", paddle=4).ball(10, 4).draw("""
        ##############
        #x####XX####x#
        #x#........#x#
        #x#.######.#x#
        #x#.#HHHH#.#x#
        #x#.######.#x#
        #x..........x#
        ##XXXX..XXXX##
        """, top=14))
    b.append(Board("Snow Storm", "Flakes everywhere", paddle=4).draw(
        "\n".join(("#.#H#.#.#H#.#." if k % 2 == 0 else ".#.#.#H#.#.#.#") for k in range(10)), top=14))
    b.append(Board("Cold Killers", "Killers frozen into the ice", paddle=4).ball(2, 4).draw("""
        ##############
        ##K###KK###K##
        ##############
        HHHHHHHHHHHHHH
        ##############
        ##############
        """, top=14))
    b.append(Board("Hailstones", "Hard and cracked, row on row", paddle=4).ball(11, 4).draw(
        stripes(["H", "w", "#", "H", "w", "#", "H", "#"]), top=14))
    b.append(Board("Blizzard", "The last of the cold: everything frozen hard", paddle=3).ball(2, 4).ball(11, 4).draw("""
        HHHHHHHHHHHHHH
        HK##########KH
        HHHHHHHHHHHHHH
        x.x.x.x.x.x.x.
        HHHHHHHHHHHHHH
        ##############
        wwwwwwwwwwwwww
        ##############
        """, top=14))
    return b


def volcano():
    # Lava: killers in pools, hard rock, fire balls.
    b = []
    b.append(Board("Warm Up", "Hot rocks, soft for now").ball(10, 4).draw(
        stripes(["##..##..##..##", "##..##..##..##", "", "..##..##..##..", "..##..##..##..",
                 "", "##..##..##..##", "##..##..##..##"]), top=13))
    b.append(Board("Eruption", "A volcano spits fire").fire(10, 4).draw("""
        ..r...rr...r..
        ...r..rr..r...
        ......##......
        .....####.....
        ....######....
        ...########...
        ..##########..
        .############.
        """, top=14))
    b.append(Board("Magma Rows", "Layers of rock over a molten core").draw(
        stripes(["#", "#", "rrrrrrrrrrrrrr", "#", "#", "yyyyyyyyyyyyyy", "#"]), top=13))
    b.append(Board("Lava Pools", "Killers lie in pools: keep the ball out of them").draw("""
        ##############
        ##KK######KK##
        ##############
        ##############
        ......##......
        """, top=13))
    b.append(Board("Basalt", "Columns of hard black rock").draw(
        rows_of(8, "H#.H#.H#.H#.H#"), top=13))
    b.append(Board("Fire Walk", "Two fire balls burn a path").fire(3, 4).fire(10, 4).draw(
        stripes(["HHHHHHHHHHHHHH", "#", "#", "#", "#", "#", "#", "HHHHHHHHHHHHHH"]), top=14))
    b.append(Board("Ember Field", "Sparks everywhere, and fireworks").draw("""
        *............*
        #y#r#y#r#y#r#y
        ##############
        #.#.#.#.#.#.#.
        ##############
        .#.#.#.#.#.#.#
        ##############
        """, top=14))
    b.append(Board("Flame", "A tongue of fire").ball(11, 4).draw("""
        ......#.......
        .....##.......
        .....###......
        ....####.#....
        ...######.....
        ..#######.#...
        ..###yy###....
        ..##yyyy##....
        ...##rr##.....
        ....####......
        """, top=14))
    b.append(Board("Obsidian", "Glassy hard rock in a checker").draw(
        "\n".join(("HH##HH##HH##HH" if k % 4 < 2 else "##HH##HH##HH##") for k in range(6)), top=13))
    b.append(Board("The Forge", "Anvil and hammer", paddle=4).ball(10, 4).draw("""
        .HHHHHHHHHH...
        .##########...
        ....####......
        ....####......
        ..########....
        .##########...
        X##########X..
        """, top=14))
    b.append(Board("Caldera", "A crater with a killer at its heart").ball(2, 4))
    place(b[-1], ring(6.5, 10.0, 2.2, 4.6, "#", squash=0.8) + ring(6.5, 10.0, 4.6, 5.6, "H", squash=0.8) +
          [("K", 6, 10), ("K", 7, 10)])
    b.append(Board("Fire Line", "A row of killers behind a hard shield", paddle=4).ball(10, 4).draw("""
        ##############
        ##############
        KKKK..##..KKKK
        HHHHHHHHHHHHHH
        ##############
        ##############
        """, top=14))
    b.append(Board("Rock Fall", "Boulders tumble", paddle=4).draw("""
        HH..HH..HH..HH
        HH..HH..HH..HH
        ..##..##..##..
        ..##..##..##..
        ##..##..##..##
        ##..##..##..##
        ..HH..HH..HH..
        ..HH..HH..HH..
        """, top=14))
    b.append(Board("Hot Springs", "Killers bubble between the blocks", paddle=4).ball(11, 4).draw("""
        ##############
        #K####K####K##
        ##############
        ####K####K####
        ##############
        ##############
        """, top=14))
    b.append(Board("Molten Core", "Hard rock around a soft heart", paddle=4).ball(2, 4).draw("""
        HHHHHHHHHHHHHH
        H############H
        H##rrrrrrrr##H
        H##ryyyyyyr##H
        H##rrrrrrrr##H
        H############H
        HHHHHH..HHHHHH
        """, top=14))
    b.append(Board("Pyroclast", "Hard rock rains down", paddle=3).ball(11, 4).draw(
        "\n".join(("H#" * 7 if k % 2 == 0 else "#H" * 7) for k in range(7)), top=13))
    b.append(Board("Lava Lake", "One wrong bounce and the ball is gone", paddle=3).ball(2, 4).ball(11, 4).draw("""
        HHHHHHHHHHHHHH
        ##############
        KK##########KK
        ##############
        HHHHHHHHHHHHHH
        ...KK....KK...
        """, top=14))
    b.append(Board("Inferno", "The hottest board of all", paddle=3).ball(2, 4).ball(11, 4).draw("""
        *HHHHHHHHHHHH*
        HHHHKK##KKHHHH
        HHHHHHHHHHHHHH
        XX#XX#XX#XX#XX
        ##############
        HHHHHHHHHHHHHH
        ##############
        ##############
        """, top=14))
    return b


def nebula():
    # Space: letters, rings and swarms of balls.
    b = []
    b.append(Board("Lift Off", "Letters in the stars").draw(word("GO", "#", gap=2), top=12).draw(rows_of(1, "#" * 14), top=6))
    b.append(Board("Constellation", "Stars joined by lines of light").ball(10, 4).draw("""
        #............#
        .##........##.
        ...##....##...
        .....####.....
        ...##....##...
        .##........##.
        #............#
        ##############
        """, top=14))
    b.append(Board("Hello", "The stars say hi").draw(word("HI", "#", gap=3), top=13).draw(
        rows_of(2, "pppppppppppppp"), top=7))
    b.append(Board("Saturn", "A planet and its rings").draw("""
        .....####.....
        ....######....
        rrrrrrrrrrrrrr
        ...########...
        ....######....
        .....####.....
        """, top=13).draw(rows_of(2, "##############"), top=7))
    b.append(Board("Rocket", "Straight up to the stars").ball(11, 4).draw("""
        ......##......
        .....####.....
        ....##yy##....
        ....######....
        ....##yy##....
        ....######....
        ...########...
        ..##.####.##..
        ..#..r..r..#..
        """, top=14))
    b.append(Board("Orbits", "Rings around a hard star").ball(2, 4))
    place(b[-1], ring(6.5, 9.5, 4.4, 5.4, "#", squash=0.8) + ring(6.5, 9.5, 2.4, 3.3, "#", squash=0.8) +
          ring(6.5, 9.5, 0, 1.3, "H", squash=0.8))
    b.append(Board("Pixel", "Letters that glow").draw(word("PX", "#", gap=3), top=14).draw(
        rows_of(3, "#.#.#.#.#.#.#."), top=8))
    b.append(Board("Alien", "A visitor from far away").draw("""
        ..#........#..
        ...#......#...
        ..##########..
        .###gg##gg###.
        ##############
        #.##########.#
        #.#........#.#
        ...###..###...
        """, top=14))
    b.append(Board("Comet", "A tail of ice and dust").ball(10, 4).draw("""
        .........####.
        ........######
        .......#######
        .....###HH####
        ...#####HH###.
        .#######.###..
        ######........
        ####..........
        """, top=14))
    b.append(Board("Wormhole", "Round and round and into the dark", paddle=4).ball(10, 4).draw("""
        .############.
        ##..........##
        #..########..#
        #.##......##.#
        #.#..HHHH..#.#
        #.##......##.#
        #..########..#
        ##..........##
        """, top=14))
    b.append(Board("Zap", "Shout it").draw(word("ZAP", "#"), top=14).draw(word("ZAP", "H"), top=8))
    b.append(Board("Neon Grid", "Hard nodes on a grid of light", paddle=4).draw(
        "\n".join(("H#H#H#H#H#H#H#" if k % 3 == 0 else "#.#.#.#.#.#.#.") for k in range(8)), top=14))
    b.append(Board("Black Hole", "Killers at the centre pull the ball in", paddle=4).ball(11, 4).draw("""
        ##############
        ##############
        ####.KKKK.####
        ####.K..K.####
        ####.KKKK.####
        ##############
        ##....##....##
        """, top=14))
    b.append(Board("Star Swarm", "Three balls against a sky of hard stars", paddle=4).ball(2, 4).ball(11, 4).draw(
        "\n".join(("#H#.#H#.#H#.#H" if k % 2 == 0 else ".#H#.#H#.#H#.#") for k in range(9)), top=14))
    b.append(Board("Asteroids", "Rocks in every direction", paddle=4).draw("""
        HH...HHH...HH.
        HH..#####..HH.
        ...#######....
        ##.###H###.###
        ##.#######.###
        ....#####.....
        .HH...#...HH..
        .HH.......HH..
        """, top=14))
    b.append(Board("Mothership", "It has shields", paddle=3).ball(10, 4).draw("""
        ....HHHHHH....
        ..##########..
        .##y##y##y###.
        ##############
        XXXX######XXXX
        .#.#.#..#.#.#.
        ..K........K..
        """, top=14))
    b.append(Board("Supernova", "Everything explodes", paddle=3).ball(2, 4).ball(11, 4).draw("""
        H.#.H.##.H.#.H
        .#H#.####.#H#.
        #.HH######HH.#
        .##########...
        ##H########H##
        .##########...
        #.HH######HH.#
        .#H#.####.#H#.
        H.#.H.##.H.#.H
        """, top=14))
    b.append(Board("Game Over", "The last board of all: spell it out and break it", paddle=3).ball(2, 4).ball(11, 4).draw(
        word("END", "H", ground="#"), top=14).draw(word("END", ".", ground="H"), top=9).draw("KK..........KK", top=4))
    return b


def show(board):
    # The arena as text, far wall first: for looking at a layout while drawing it.
    rows = []
    for r in range(FAR, -1, -1):
        line = ""
        for c in range(LEFT - 1, LEFT + WIDTH + 1):
            code = board.cells[r][c]
            extra = board.extra.get((c - LEFT, r))
            line += {"RedBlock": "r", "BlueBlock": "b", "GreenBlock": "g", "YellowBlock": "y",
                     "PurpleBlock": "p", "H2Block": "w", "IBall": "i"}[extra[0]] if extra else code
        rows.append(line.replace("0", "."))
    return "\n".join(rows)


SETS = [
    ("01-Tutorial.brd", "Tutorial", "Ten short boards that teach the game", "meadow", tutorial),
    ("02-Classic.brd", "Classic", "Eighteen boards of rows, bricks and pyramids, from easy to hard", "palace", classic),
    ("03-Arena.brd", "Arena", "Eighteen boards of shapes and tricks", "sand", arena),
    ("04-Glacier.brd", "Glacier", "Eighteen icy boards of mirrors and cracking walls", "ice", glacier),
    ("05-Volcano.brd", "Volcano", "Eighteen hot boards of killers, hard rock and fire balls", "lava", volcano),
    ("06-Nebula.brd", "Nebula", "Eighteen boards among the stars: letters, rings and swarms", "neon", nebula),
]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "Boards")
    os.makedirs(folder, exist_ok=True)
    for filename, name, desc, look, make in SETS:
        boards = make()
        # The boards of a set rise in difficulty; the tutorial keeps the order it teaches in.
        if name != "Tutorial":
            boards.sort(key=Board.difficulty)
        if os.environ.get("SHOW_BOARDS"):
            for b in boards:
                print("%s (%d)\n%s\n" % (b.name, b.count(), show(b)))
        write_set(folder, filename, name, desc, look, boards)


if __name__ == "__main__":
    main()
