#!/usr/bin/env python3
"""Writes a seeded random --input file for the soak run of the shipped content.

    python3 tools/make_soak_input.py SEED FRAMES > input.txt

The input walks through the game the way a restless player would: episodes of menu
tours, games started from the main menu or the board-set screen, the editor (placing,
Shift-painting, right clicks, Delete, the toolbar), the game-over name box, the engine's
info panel (F3) and plain random clicks and keys. Every episode starts by going back to
the main menu with clicks that are harmless on whatever screen is showing, so the walk
never depends on knowing where the game is.

Positions are chosen in GUI units (800 x 600, the theme's own) and written in device
pixels of the shipped 1024 x 768 window. No click ever lands where it could end the
program (the main menu's Quit button, the info panel's Exit button and option list, the
loop-check box), and Escape is never pressed: the run ends by its frame limit.
"""
import random
import sys

DEVICE_W, DEVICE_H = 1024, 768
SETTLE_FRAMES = 130  # at 60 frames a second a panel that opens is within a unit of home

# Virtual keys (Windows numbering).
VK_BACK, VK_ENTER, VK_SHIFT, VK_SPACE, VK_DELETE, VK_F3 = 8, 13, 16, 32, 46, 114
VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN = 37, 38, 39, 40

# Rectangles (left, top, right, bottom, GUI units) where no click may land.
FORBIDDEN = [
    (400, 490, 510, 550),   # main menu: Quit
    (660, 465, 790, 585),   # info panel: the option list with its items, the Exit button
    (520, 430, 560, 470),   # info panel: the loop-check box
]

# Buttons of the theme's screens, in GUI units (panel origin added).
MAIN_MENU = {
    "new_game": (400, 270), "board_sets": (400, 320), "editor": (400, 370),
    "options": (400, 420), "high_scores": (400, 470), "help": (345, 520),
}
BOARD_SETS = [(240, 297), (560, 297), (400, 360)]            # previous, next, play
OPTIONS = [(390, 187), (182, 225), (390, 307), (390, 387), (182, 430)]  # sliders, boxes
HIGH_SCORES = [(240, 397), (560, 397)]                       # previous, next
EDITOR_BAR = [(50, 20), (152, 20), (250, 20), (345, 20), (427, 20),  # reload keep check reset save
              (480, 20), (550, 20), (610, 20)]                # <  >  test
GAME_OVER_BOX = (400, 307)
GAME_OVER_SAVE = (305, 380)
GAME_OVER_SKIP = (495, 380)
PLAY_MENU = (745, 588)     # the in-game bar at the bottom
EDITOR_MENU = (730, 18)    # the editor's bar at the top
# Back to the main menu from every screen: the play bar's and the editor's Menu, the
# game-over Skip (inside it: a panel that has snapped home does not take a click on its
# button's top edge), the board-set Back, the Back of options and high scores (below the
# high scores' list and beside their set buttons), then the Back of help. Each click is
# harmless where its button is not showing, and the walk ends on the main menu wherever
# it began: there the fourth opens the high scores, which the fifth closes again; after
# the board-set Back the fifth opens help, which the sixth closes. (Both Menu buttons keep
# clear of the 40 x 40 zone at the top-right corner of their panels, which closes a panel.)
TO_MAIN_MENU = [PLAY_MENU, EDITOR_MENU, (560, 395), (400, 450), (345, 530), (350, 497)]


def forbidden(gx, gy):
    return any(l - 2 <= gx <= r + 2 and t - 2 <= gy <= b + 2 for l, t, r, b in FORBIDDEN)


def device(gx, gy):
    # Rounded to the nearest pixel: a point on a button's edge (the game-over Skip's top
    # edge is at 380) comes back onto the edge, not a unit outside it.
    return round(gx * (DEVICE_W - 1) / 800), round(gy * (DEVICE_H - 1) / 600)


class Writer:
    def __init__(self, out, frames, rng):
        self.out, self.frames, self.rng = out, frames, rng
        self.f = 0
        # Where the Previous and Next clicks are thought to have moved in_boardset: they
        # lean back toward the two shipped sets (0 and 1), so most games are played on a
        # real set and now and then one starts on an empty slot.
        self.set_offset = 0

    def previous_or_next(self, previous, next_):
        lean_next = 0.75 if self.set_offset < 1 else 0.25
        if self.rng.random() < lean_next:
            self.set_offset += 1
            return next_
        self.set_offset = max(0, self.set_offset - 1)  # in_boardset takes no value below 0
        return previous

    def event(self, text, at=None):
        frame = self.f if at is None else at
        if frame < self.frames:
            self.out.write(f"{frame} {text}\n")

    def wait(self, n):
        self.f += n

    def point(self, gx, gy):
        x, y = device(gx, gy)
        self.event(f"mouse {x} {y}")

    def click(self, gx, gy, button=0, settle=False):
        """A click; with settle, time for a screen that the click opens to slide into
        place (panels glide home in about two seconds) before anything else is clicked."""
        if forbidden(gx, gy):
            return
        self.point(gx, gy)
        self.wait(2)
        self.event(f"button {button} down")
        self.wait(self.rng.randint(2, 4))
        self.event(f"button {button} up")
        self.wait(SETTLE_FRAMES if settle else self.rng.randint(3, 8))

    def key(self, vk, hold=None):
        self.event(f"key {vk} down")
        self.wait(hold if hold is not None else self.rng.randint(2, 4))
        self.event(f"key {vk} up")
        self.wait(self.rng.randint(1, 4))

    def near(self, point, spread=6):
        gx, gy = point
        return gx + self.rng.uniform(-spread, spread), gy + self.rng.uniform(-spread / 2, spread / 2)

    def anywhere(self, left=0, top=0, right=800, bottom=600):
        while True:
            gx, gy = self.rng.uniform(left, right), self.rng.uniform(top, bottom)
            if not forbidden(gx, gy):
                return gx, gy


def to_main_menu(w):
    for p in TO_MAIN_MENU:
        w.click(*p, settle=True)


def play(w, rng, frames):
    """Steers the paddle by relative motion and the arrow keys; now and then pauses,
    types a letter, serves a waiting ball with Space or clicks somewhere harmless."""
    end = w.f + frames
    held = None
    while w.f < end:
        r = rng.random()
        if r < 0.70:
            w.event(f"move {rng.randint(-60, 60)} {rng.randint(-5, 5)}")
            w.wait(rng.randint(1, 6))
        elif r < 0.80:
            if held is not None:
                w.event(f"key {held} up")
            held = rng.choice([VK_LEFT, VK_RIGHT, None])
            if held is not None:
                w.event(f"key {held} down")
            w.wait(rng.randint(5, 40))
        elif r < 0.83:
            w.key(VK_ENTER)             # pause ...
            w.wait(rng.randint(10, 120))
            w.key(VK_ENTER)             # ... and on again
        elif r < 0.86:
            w.key(rng.randint(65, 90))
        elif r < 0.90:
            w.key(VK_SPACE)             # serves the ball when it waits
        elif r < 0.91:
            w.click(*w.anywhere(0, 40, 800, 600))
        else:
            w.wait(rng.randint(5, 30))
    if held is not None:
        w.event(f"key {held} up")


def episode_play(w, rng):
    to_main_menu(w)
    w.click(*w.near(MAIN_MENU["new_game"]), settle=True)
    play(w, rng, rng.randint(600, 6000))
    game_over_box(w, rng)


def episode_board_sets(w, rng):
    to_main_menu(w)
    w.click(*w.near(MAIN_MENU["board_sets"]), settle=True)
    for _ in range(rng.randint(1, 6)):
        w.click(*w.near(w.previous_or_next(*BOARD_SETS[:2])))
    w.click(*w.near(BOARD_SETS[2]), settle=True)
    play(w, rng, rng.randint(300, 4000))


def game_over_box(w, rng):
    """When the game is over: type a name into the box and save it, or skip. Elsewhere
    these clicks hit nothing that matters."""
    w.click(*GAME_OVER_BOX)
    for _ in range(rng.randint(0, 25)):
        w.key(rng.choice([rng.randint(65, 90), VK_SPACE, VK_BACK]), hold=2)
    w.click(*(GAME_OVER_SAVE if rng.random() < 0.6 else GAME_OVER_SKIP), settle=True)


def episode_menus(w, rng):
    to_main_menu(w)
    screen = rng.choice(["options", "high_scores", "help", "board_sets"])
    w.click(*w.near(MAIN_MENU[screen]), settle=True)
    pairs = {"high_scores": HIGH_SCORES, "board_sets": BOARD_SETS[:2]}
    for _ in range(rng.randint(0, 8)):
        if screen in pairs:
            w.click(*w.near(w.previous_or_next(*pairs[screen])))
        elif screen == "options":
            gx, gy = w.near(rng.choice(OPTIONS), 20)
            if rng.random() < 0.5:
                # Drag a slider.
                w.point(gx, gy)
                w.wait(2)
                w.event("button 0 down")
                for _ in range(rng.randint(2, 10)):
                    gx = min(620, max(180, gx + rng.uniform(-40, 40)))
                    w.wait(1)
                    w.point(gx, gy)
                w.wait(2)
                w.event("button 0 up")
                w.wait(3)
            else:
                w.click(gx, gy)
        w.wait(rng.randint(5, 60))


def episode_editor(w, rng):
    to_main_menu(w)
    w.click(*w.near(MAIN_MENU["editor"]), settle=True)
    for _ in range(rng.randint(5, 60)):
        r = rng.random()
        if r < 0.25:
            w.click(*w.anywhere(5, 65, 145, 495))           # the piece list
        elif r < 0.50:
            w.click(*w.anywhere(150, 45, 800, 495))         # the floor: place or pick
        elif r < 0.62:
            # Shift and the left button held: paint pieces along a drag.
            gx, gy = w.anywhere(160, 60, 780, 480)
            w.point(gx, gy)
            w.event(f"key {VK_SHIFT} down")
            w.wait(2)
            w.event("button 0 down")
            for _ in range(rng.randint(3, 30)):
                gx = min(790, max(155, gx + rng.uniform(-25, 25)))
                gy = min(490, max(45, gy + rng.uniform(-25, 25)))
                w.wait(rng.randint(1, 3))
                w.point(gx, gy)
            w.wait(2)
            w.event("button 0 up")
            w.event(f"key {VK_SHIFT} up")
            w.wait(4)
        elif r < 0.70:
            # A rubber band without Shift.
            gx, gy = w.anywhere(160, 60, 780, 480)
            w.point(gx, gy)
            w.wait(2)
            w.event("button 0 down")
            w.wait(3)
            w.point(*w.anywhere(160, 60, 780, 480))
            w.wait(3)
            w.event("button 0 up")
            w.wait(4)
        elif r < 0.78:
            w.click(*w.anywhere(150, 45, 800, 495), button=1)  # right click drops the piece
        elif r < 0.84:
            w.key(VK_DELETE)
        elif r < 0.94:
            w.click(*w.near(rng.choice(EDITOR_BAR), 4))
        elif r < 0.97:
            w.click(*w.anywhere(155, 505, 480, 595))        # object information
        else:
            w.key(rng.choice([VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN]), hold=rng.randint(2, 30))
    if rng.random() < 0.3:
        # The editor's Test button plays the board being edited.
        w.click(*EDITOR_BAR[7], settle=True)
        play(w, rng, rng.randint(200, 1500))


def episode_info_panel(w, rng):
    w.key(VK_F3)
    for _ in range(rng.randint(0, 6)):
        w.click(*w.anywhere(0, 0, 600, 600))
    w.wait(rng.randint(5, 60))
    w.key(VK_F3)
    w.wait(5)


def episode_random(w, rng):
    for _ in range(rng.randint(5, 40)):
        r = rng.random()
        if r < 0.5:
            w.click(*w.anywhere(), button=0 if rng.random() < 0.85 else 1)
        elif r < 0.8:
            w.key(rng.choice([rng.randint(65, 90), rng.randint(48, 57), VK_ENTER, VK_DELETE,
                              VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_SPACE, VK_BACK]))
        else:
            w.event(f"move {rng.randint(-200, 200)} {rng.randint(-200, 200)}")
            w.wait(rng.randint(1, 10))


EPISODES = [
    (episode_play, 30), (episode_board_sets, 10), (episode_editor, 25),
    (episode_menus, 15), (episode_info_panel, 8), (episode_random, 12),
]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_soak_input.py SEED FRAMES")
    seed, frames = int(sys.argv[1]), int(sys.argv[2])
    rng = random.Random(seed)
    out = sys.stdout
    out.write(f"# soak input: seed {seed}, {frames} frames\n")
    w = Writer(out, frames, rng)
    # The first game starts at once, so the first board is loaded early in every run.
    w.wait(SETTLE_FRAMES)
    w.click(*MAIN_MENU["new_game"], settle=True)
    play(w, rng, 600)
    functions = [e for e, _ in EPISODES]
    weights = [n for _, n in EPISODES]
    while w.f < frames:
        episode = rng.choices(functions, weights)[0]
        out.write(f"# {w.f}: {episode.__name__[len('episode_'):]}\n")
        episode(w, rng)


if __name__ == "__main__":
    main()
