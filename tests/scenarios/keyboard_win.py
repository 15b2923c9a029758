#!/usr/bin/env python3
"""Wins the first levels with the keyboard alone (or a game controller alone).

Usage: keyboard_win.py [--levels N] [--keys FILE] [--pad] GAME_BINARY [GAME OPTIONS...]

Starts the game headless for a new player and sends it key presses only: no
tap, no pointer and no handler call. Tab walks the focus ring to Play on the
start screen and Enter presses it; on the board the arrows walk the
highlight to the tile the player means to take (the one the tutorial points
at, else the bot's choice, see bot.py) and Enter picks it; the boosters a
tutorial asks for are pressed with U, H or S; Esc pauses the second level
and closes the pause panel again; on the win panel Tab and Enter press Next.
It asks for a `state` between presses to see what a player sees. Plays N
levels (default 2: the first with its tutorial, and the next) and fails
unless every one of them is won. The run is recorded (--record), and its
replay (--replay) must end in the state the run ended in.

--keys FILE  also writes the keys pressed and the waits between them into
             FILE, one per line ("key NAME" or "wait SECONDS"), for driving
             a window with the same seed.
--pad        plays with SDL's virtual game controller instead (`pad` commands
             only): the d-pad and the left stick for the arrows, A for Enter,
             Back for Tab, X, Y and the right shoulder for the boosters, Start
             to pause and B to close the pause panel; the controller is
             unplugged and plugged in again during the second level.

Exit status 0 when every level was won with keys alone, 1 otherwise.
"""
import json
import os
import subprocess
import sys
import tempfile
from collections import deque

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bot  # noqa: E402
import run_scenario  # noqa: E402

ARROWS = {"left": (-1, 0), "right": (1, 0), "up": (0, 1), "down": (0, -1)}
BOOSTER_KEYS = {0: "u", 1: "h", 2: "s"}
# The controller's buttons for the keys, as the game binds them.
PAD_BUTTONS = {"left": "dpleft", "right": "dpright", "return": "a", "tab": "back",
               "u": "x", "h": "y", "s": "rightshoulder"}
# The left stick moves the highlight up and down (y grows downwards).
PAD_STICK = {"up": -1, "down": 1}
MAX_TABS = 40


class Failure(Exception):
    pass


def nearest_in_direction(points, start, direction):
    """The index of the point the game's highlight moves to from `start` for an
    arrow (y up), or None: within 45 degrees of the arrow first, the one next in
    line before a nearer one off to the side."""
    best, best_in_cone, best_score = None, False, float("inf")
    for i, (x, y) in enumerate(points):
        dx, dy = x - start[0], y - start[1]
        along = dx * direction[0] + dy * direction[1]
        across = abs(dx * direction[1] - dy * direction[0])
        if along <= 1e-3:
            continue
        in_cone = across <= along
        score = along + 2 * across
        if (in_cone and not best_in_cone) or (in_cone == best_in_cone and score < best_score):
            best, best_in_cone, best_score = i, in_cone, score
    return best


def arrow_path(free, start, goal):
    """The shortest run of arrows that takes the highlight from tile `start` to
    tile `goal` over the free tiles, or None."""
    keys = [t["key"] for t in free]
    points = [(t["x"], -t["y"]) for t in free]  # screen y grows downwards
    index = {k: i for i, k in enumerate(keys)}
    if start not in index or goal not in index:
        return None
    came = {start: None}
    queue = deque([start])
    while queue:
        here = queue.popleft()
        if here == goal:
            path = []
            while came[here] is not None:
                here, arrow = came[here]
                path.append(arrow)
            return path[::-1]
        for arrow, d in ARROWS.items():
            j = nearest_in_direction(points, points[index[here]], d)
            if j is not None and keys[j] not in came:
                came[keys[j]] = (here, arrow)
                queue.append(keys[j])
    return None


class KeyPlayer:
    def __init__(self, binary, options, data_dir, pad=False):
        self.game = bot.Game(binary, options, data_dir)
        self.log = []  # the keys and waits, for a window
        self.pad = pad
        self.escapes = 0

    def key(self, name):
        if self.pad:
            self.press_pad(name)
            return
        self.game.send("key " + name)
        self.log.append("key " + name)

    def press_pad(self, name):
        if name in PAD_STICK:
            self.game.send(f"pad stick 0 {PAD_STICK[name]}")
            self.game.send("pad stick 0 0")
        elif name == "escape":
            # Start pauses; B closes the pause panel again.
            self.game.send("pad start" if self.escapes % 2 == 0 else "pad b")
            self.escapes += 1
        else:
            self.game.send("pad " + PAD_BUTTONS[name])

    def wait(self, seconds):
        self.game.send(f"wait {seconds}")
        self.log.append(f"wait {seconds}")

    def state(self):
        return self.game.state()

    def wait_until(self, done, what, timeout=30.0):
        s = self.state()
        waited = 0.0
        while not done(s):
            if waited > timeout:
                raise Failure(f"waited {timeout} s for {what}; screen {s['screen']}, "
                              f"panel {s['panel']}, gameState {s['gameState']}, "
                              f"tutorial {s['tutorial']['caption']}")
            self.wait(0.1)
            waited += 0.1
            s = self.state()
        return s

    def press_button(self, handler, s):
        """Tab to the button with this handler (its first one, with its integer) and press Enter."""
        for _ in range(MAX_TABS):
            if s["keyboard"]["focus"] == handler:
                self.key("return")
                self.wait(0.3)
                return
            self.key("tab")
            s = self.state()
        raise Failure(f"Tab never reached {handler}; focus stays on {s['keyboard']['focus']}")

    def highlight(self, goal, s):
        """Walks the highlight to the free tile `goal` with the arrows."""
        for _ in range(12):
            now = s["keyboard"]["highlight"]
            if now == goal:
                return s
            if now is None:
                self.key("right")  # the first arrow shows the highlight where it is
                s = self.state()
                if s["keyboard"]["highlight"] is None:
                    return s  # nothing free to show it on yet
                continue
            free = [t for t in s["board"] if t["pileCnt"] == 0]
            path = arrow_path(free, now, goal)
            if not path:
                raise Failure(f"no run of arrows leads from {now} to {goal}")
            for arrow in path:
                self.key(arrow)
            s = self.state()
        raise Failure(f"the highlight did not reach {goal}; it is on {s['keyboard']['highlight']}")

    def play_level(self, pause_on_the_way):
        s = self.wait_until(lambda s: s["screen"] == "play" and s["gameState"] == "Playing",
                            "the level to start")
        level = s["currentLv"]
        picks = 0
        while s["gameState"] not in ("Win", "Lose"):
            tutorial = s["tutorial"]
            if s["gameState"] != "Playing" or s["panel"]:
                self.wait(0.1)
            elif tutorial and tutorial["button"]:
                name, _, arg = tutorial["button"].partition(" ")
                if name == "PropBtnClick" and arg.isdigit():
                    self.key(BOOSTER_KEYS[int(arg)])
                    self.wait(0.3)
                else:
                    self.press_button(tutorial["button"], s)
            else:
                free = {t["key"] for t in s["board"] if t["pileCnt"] == 0}
                goal = tutorial["tile"] if tutorial and tutorial["tile"] in free else None
                glyph = "(A)" if self.pad else "Enter"
                if goal and picks and tutorial["caption"] and glyph not in tutorial["caption"]:
                    raise Failure(f"the tutorial's caption names no {glyph}: "
                                  f"{tutorial['caption']!r}")
                if goal is None:
                    choice = bot.choose(s)
                    goal = choice["key"] if choice else None
                if goal is None:
                    self.wait(0.1)
                else:
                    s = self.highlight(goal, s)
                    if s["keyboard"]["highlight"] == goal:
                        self.key("return")
                        picks += 1
                        self.wait(0.1)
                        if pause_on_the_way and picks >= 3 and not tutorial["caption"]:
                            # (No pause while a tutorial's mask covers the pause button.)
                            self.pause_and_resume()
                            pause_on_the_way = False
            s = self.state()
        if s["gameState"] != "Win":
            raise Failure(f"level {level} was lost after {picks} picks")
        if pause_on_the_way:
            raise Failure(f"level {level} ended before it could be paused")
        return level, picks

    def pause_and_resume(self):
        self.key("escape")
        s = self.wait_until(lambda s: s["panel"] == "pause", "the pause panel")
        # Once it is down its buttons take the focus ring; Esc closes it again.
        self.wait(1.0)
        self.key("tab")
        s = self.state()
        if not s["keyboard"]["focus"]:
            raise Failure("Tab put no focus on the pause panel's buttons")
        self.key("escape")
        self.wait_until(lambda s: s["panel"] is None and s["gameState"] == "Playing",
                        "the game to resume")
        if self.pad:
            # Unplugged and plugged in again: the controller plays on.
            self.game.send("pad disconnect")
            self.game.send("pad connect")


def main(argv):
    parser = run_scenario.ArgumentParser(__doc__)
    parser.add_argument("--levels", type=int, default=2)
    parser.add_argument("--keys")
    parser.add_argument("--pad", action="store_true")
    parser.add_game()
    arguments = parser.parse_args(argv)
    levels, keys_file, pad = arguments.levels, arguments.keys, arguments.pad
    binary, options = arguments.binary, arguments.options
    with tempfile.TemporaryDirectory() as data_dir:
        record = os.path.join(data_dir, "keys.rec")
        player = KeyPlayer(binary, options + ["--record", record], data_dir, pad)
        try:
            s = player.wait_until(lambda s: s["screen"] == "start", "the start screen")
            player.wait(1.0)  # its buttons come in
            s = player.state()
            player.press_button("PlayBtnClick", s)
            for i in range(levels):
                level, picks = player.play_level(pause_on_the_way=i == 1)
                s = player.wait_until(lambda s: s["panel"] == "win" and s["resultPanel"],
                                      "the win panel")
                print(f"keyboard_win: level {level} won with {picks} picks by "
                      f"{'controller' if pad else 'key'}", file=sys.stderr)
                if i + 1 < levels:
                    player.wait(1.5)  # the stars come in; Next waits for them
                    player.press_button("NextLevelBtnClick", player.state())
            final = player.state()
        except (Failure, RuntimeError) as e:
            print(f"keyboard_win: {e}", file=sys.stderr)
            return 1
        sent = {c.split(" ")[0] for c in player.game.sent}
        status, _, err = player.game.close()
        if status != 0:
            print(f"keyboard_win: the game ended with status {status}: {err}", file=sys.stderr)
            return 1
        replay = subprocess.run([binary, "--headless", "--replay", record], capture_output=True,
                                text=True, timeout=300)
        if replay.returncode != 0 or "ended in the recorded state" not in replay.stderr:
            print(f"keyboard_win: the replay ended otherwise: {replay.stderr[-2000:]}",
                  file=sys.stderr)
            return 1
    if sent - {"pad" if pad else "key", "wait", "state"}:
        print(f"keyboard_win: sent more than {'the controller' if pad else 'keys'}: "
              f"{sorted(sent)}", file=sys.stderr)
        return 1
    won = final["save"]["lvStarNumDic"]
    if any(str(lv) not in won for lv in range(1, levels + 1)):
        print(f"keyboard_win: the record holds no win of every level: {won}", file=sys.stderr)
        return 1
    if keys_file:
        with open(keys_file, "w", encoding="utf-8") as f:
            f.write("\n".join(player.log) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
