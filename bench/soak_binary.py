#!/usr/bin/env python3
"""The soak, played by the game binary itself: one headless process plays
level after level through its script interface, and the resident memory of
that process (VmRSS) is read after 50, 500 and 1000 levels (aim: within a few
MB of each other), with the levels played per second.

The levels are 60 of one layer, 27 free tiles each (as in bench/SoakSession.h);
the bot asks for a `state` once a level, taps the tiles kind by kind, answers
the share panel that follows level 50 and presses Next. Unlike the in-process
benchmark (bench_memory), this runs everything a player's headless game runs:
the script reader, the snapshot, the stores on disk and the event store.

    bench/soak_binary.py build/release/stackmatch [--levels N]

Exit status 1 when a level does not end in a win (the output says which).
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "scenarios"))
import run_scenario  # noqa: E402  (a resource folder with a level record of our own)

CHECKPOINTS = (50, 500, 1000, 2000, 5000)
FIRST_LEVEL = 21  # past the tutorials and the booster introductions


def soak_levels():
    """Levels 1 to 60: one layer, three rows of nine tiles, none covering another."""
    layout = [f"0,{2 * c},{2 * r},0" for r in range(3) for c in range(9)]
    return {"tileData": {str(lv): layout for lv in range(1, 61)}}


class Game:
    def __init__(self, game, folder):
        levels = os.path.join(folder, "levels.json")
        with open(levels, "w", encoding="utf-8") as f:
            json.dump(soak_levels(), f)
        resources = os.path.join(folder, "resources")
        os.makedirs(resources)
        run_scenario.make_resources(game, levels, resources)
        self.err = tempfile.TemporaryFile("w+", encoding="utf-8")
        self.proc = subprocess.Popen(
            [game, "--headless", "--data-dir", os.path.join(folder, "data"), "--level",
             str(FIRST_LEVEL), "--seed", "1", "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err, text=True, bufsize=1,
            env=dict(os.environ, STACKMATCH_RESOURCES=resources))

    def send(self, command):
        self.proc.stdin.write(command + "\n")

    def state(self):
        self.send("state")
        line = self.proc.stdout.readline()
        if not line:
            self.err.seek(0)
            raise RuntimeError("the game ended: " + self.err.read()[-500:])
        return json.loads(line)

    def resident_mb(self):
        with open(f"/proc/{self.proc.pid}/status", encoding="ascii") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return float("nan")

    def quit(self):
        self.send("app quit")
        self.proc.stdin.close()
        self.proc.wait(timeout=60)

    def play_one_level(self):
        """Plays the current level to its win panel and presses Next; the
        snapshot of the win, or None when play did not start or not win."""
        s = self.state()
        for _ in range(40):
            if s["gameState"] == "Playing":
                break
            if s.get("panel") == "newsSkin":
                self.send("call CloseBtnClick")
            self.send("wait 0.5")
            s = self.state()
        else:
            return None
        # The tiles take presses once their tint after the fly-in is done.
        self.send("wait 0.5")
        kinds = {}
        for tile in s["board"]:
            kinds.setdefault(tile["type"], []).append(tile["key"])
        for kind in sorted(kinds):
            for key in kinds[kind]:
                self.send("tap " + key)
                self.send("wait 0.05")
        self.send("wait 2.5")  # the last triple clears and the win panel comes down
        s = self.state()
        if s.get("panel") != "win":
            return None
        if "sharePanel" in s.get("overlays", []):
            self.send("call ShareContentShareBtnClick")
            self.send("wait 0.6")
        self.send("call NextLevelBtnClick")
        self.send("wait 1")
        return s


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("game")
    parser.add_argument("--levels", type=int, default=1000, help="levels to play (default 1000)")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        game = Game(args.game, folder)
        start = time.perf_counter()
        at = {}
        for n in range(1, args.levels + 1):
            won = game.play_one_level()
            if won is None:
                print(f"level {game.state()['currentLv']} (the {n}th played) did not end in a win")
                game.quit()
                return 1
            if n in CHECKPOINTS:
                game.state()  # Next has been taken
                at[n] = game.resident_mb()
        seconds = time.perf_counter() - start
        game.quit()
    for n, mb in at.items():
        print(f"resident after {n} levels: {mb:.1f} MB")
    if len(at) > 1:
        first, last = min(at), max(at)
        print(f"growth from {first} to {last} levels: {at[last] - at[first]:+.1f} MB "
              "(aim: within a few MB)")
    print(f"{args.levels} levels in {seconds:.1f} s: {args.levels / seconds:.1f} levels per second")
    return 0


if __name__ == "__main__":
    sys.exit(main())
