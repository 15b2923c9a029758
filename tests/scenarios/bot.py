#!/usr/bin/env python3
"""Plays one level through the headless script interface until it is won or lost.

Usage: bot.py [--levels FILE.json] [--record FILE] [--check-replay] GAME_BINARY [GAME OPTIONS...]

The bot starts `GAME --headless --data-dir TMP OPTIONS --script -` and talks to
it line by line: it asks for a `state`, picks a free tile (pile count 0) and
`tap`s it, and so on until `gameState` is `Win` or `Lose`. While a tutorial
runs it does what the tutorial's hand points at (the snapshot's `tutorial`:
it taps that tile or presses that button); a new-skin card that comes before
a level is put away with its Later button. Otherwise, among the free
tiles it prefers a tile that completes a triple in the collect frame, then one
of a kind whose triple the frame and the free tiles already hold, then kinds
already in the frame, then the kind with the most free tiles, then the lowest
key, so the same game always gets the same taps. The final snapshot is printed
on standard output.

--levels FILE   plays the level record in FILE.json instead of the shipped
                levels (as the scenarios' `#! levels`, see run_scenario.py).
--record FILE   also writes every command sent into FILE: a script that
                replays the game with `--script FILE` and the same options.
--check-replay  records the commands, replays them as a script file and
                checks that the replay ends in the same state.

Exit status: 0 when the level ended (won or lost; with --check-replay, and
the replay agreed), 1 otherwise.
"""
import atexit
import json
import os
import shutil
import subprocess
import sys
import tempfile
from collections import Counter

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_scenario  # noqa: E402  (the fixture level folder)

MAX_COMMANDS = 20000      # a level has a few hundred tiles at most
START_TIMEOUT = 30.0      # game seconds to wait for play to start


class Game:
    def __init__(self, binary, options, data_dir):
        # Standard error goes to a file: a chatty game must not block on a full pipe.
        self.err = tempfile.TemporaryFile("w+", encoding="utf-8")
        self.proc = subprocess.Popen(
            [binary, "--headless", "--data-dir", data_dir] + options + ["--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err, text=True, bufsize=1)
        self.sent = []

    def stderr(self):
        self.err.seek(0)
        return self.err.read()[-2000:]

    def send(self, command):
        if len(self.sent) >= MAX_COMMANDS:
            raise RuntimeError("too many commands; the level does not end")
        self.sent.append(command)
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()

    def state(self):
        self.send("state")
        line = self.proc.stdout.readline()
        if not line:
            self.proc.wait(timeout=60)
            raise RuntimeError("the game ended early: " + self.stderr())
        return json.loads(line)

    def close(self):
        self.proc.stdin.close()
        rest = self.proc.stdout.read()
        status = self.proc.wait(timeout=60)
        return status, rest, self.stderr()


def choose(s):
    free = [t for t in s["board"] if t["pileCnt"] == 0]
    if not free:
        return None
    in_frame = Counter(t["type"] for t in s["frame"] if not t["isCleaning"])
    on_board = Counter(t["type"] for t in free)

    def rank(t):
        kind = t["type"]
        key = tuple(int(v) for v in t["key"].split(","))
        completes = in_frame[kind] >= 2
        reachable = in_frame[kind] + on_board[kind] >= 3  # a triple within reach right now
        return (not completes, not reachable, -in_frame[kind], -on_board[kind], key)

    return min(free, key=rank)


def tutorial_step(s):
    """The command that does what the running tutorial points at, or None."""
    t = s.get("tutorial")
    if not t:
        return None
    if t["tile"] and s["gameState"] == "Playing":
        if any(b["key"] == t["tile"] and b["pileCnt"] == 0 for b in s["board"]):
            return "tap " + t["tile"]
    if t["button"]:
        return "call " + t["button"]
    return None


def play(binary, options):
    with tempfile.TemporaryDirectory() as data_dir:
        game = Game(binary, options, data_dir)
        s = game.state()
        waited = 0.0
        while s["gameState"] not in ("Win", "Lose"):
            if s["panel"] == "newsSkin":
                # The card slides in before it can be pressed; Later keeps the skin.
                game.send("wait 1")
                game.send("call CloseBtnClick")
                game.send("wait 0.5")
                s = game.state()
                continue
            step = tutorial_step(s)
            if step:
                game.send(step)
                game.send("wait 0.1")
                s = game.state()
                continue
            tile = choose(s) if s["gameState"] == "Playing" else None
            if tile is None:
                # Dealing and the fly-in, or tiles still landing.
                if s["gameState"] != "Playing":
                    waited += 0.1
                    if waited > START_TIMEOUT:
                        raise RuntimeError(f"play did not start; gameState {s['gameState']}")
                game.send("wait 0.1")
            else:
                game.send("tap " + tile["key"])
                game.send("wait 0.1")
            s = game.state()
        status, rest, err = game.close()
        if status != 0 or rest.strip():
            raise RuntimeError(f"the game ended with status {status}: {err[-2000:]}")
        return s, game.sent


def replay(binary, options, script_path):
    with tempfile.TemporaryDirectory() as data_dir:
        proc = subprocess.run([binary, "--headless", "--data-dir", data_dir] + options + ["--script", script_path],
                              capture_output=True, text=True, timeout=300)
    if proc.returncode != 0:
        raise RuntimeError(f"the replay ended with status {proc.returncode}: {proc.stderr[-2000:]}")
    lines = proc.stdout.splitlines()
    return json.loads(lines[-1]) if lines else None


def main(argv):
    parser = run_scenario.ArgumentParser(__doc__)
    parser.add_argument("--levels")
    parser.add_argument("--record")
    parser.add_argument("--check-replay", action="store_true")
    parser.add_game()
    arguments = parser.parse_args(argv)
    record, check, levels = arguments.record, arguments.check_replay, arguments.levels
    binary, options = arguments.binary, arguments.options
    if levels:
        folder = tempfile.mkdtemp()
        atexit.register(shutil.rmtree, folder, True)
        run_scenario.make_resources(binary, levels, folder)
        os.environ["STACKMATCH_RESOURCES"] = folder
    try:
        final, sent = play(binary, options)
    except RuntimeError as e:
        print(f"bot: {e}", file=sys.stderr)
        return 1
    print(json.dumps(final))
    script = "# Recorded by bot.py with: " + " ".join(options) + "\n" + "\n".join(sent) + "\n"
    if record:
        with open(record, "w", encoding="utf-8") as f:
            f.write(script)
    taps = sum(1 for c in sent if c.startswith("tap "))
    print(f"bot: {final['gameState']} after {taps} taps, score {final['currentScore']}, "
          f"{final['currentLvStarNum']} stars", file=sys.stderr)
    if check:
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False, encoding="utf-8") as f:
            f.write(script)
            path = f.name
        try:
            again = replay(binary, options, path)
        except RuntimeError as e:
            print(f"bot: {e}", file=sys.stderr)
            return 1
        finally:
            os.unlink(path)
        fields = ("gameState", "currentScore", "currentLvStarNum", "board", "frame", "time")
        if again is None or any(again.get(k) != final.get(k) for k in fields):
            print("bot: the replayed script ended differently: " + json.dumps(again), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
