#!/usr/bin/env python3
"""Records a played level with --record and replays it with --replay.

Usage: record_replay.py GAME_BINARY [GAME OPTIONS...]

Plays one level to its end as bot.py does, with `--record FILE`, and mixes in
what else a player does: a press and a slide of the pointer, the keyboard's
highlight and pick, the pause panel, the application going to the background
and the network going away. Then it plays the recording back headless
(`--replay FILE --script -`), asks for a `state` and checks that the replay
ended in exactly the state the recorded run ended in, and that the game said
so. Exit status 0 when it did, 1 otherwise.
"""
import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bot  # noqa: E402
import run_scenario  # noqa: E402


def fail(message):
    print("record_replay: " + message, file=sys.stderr)
    return 1


def main(argv):
    parser = run_scenario.ArgumentParser(__doc__)
    parser.add_game()
    arguments = parser.parse_args(argv)
    binary, options = arguments.binary, arguments.options
    with tempfile.TemporaryDirectory() as work:
        record = os.path.join(work, "run.rec")
        with tempfile.TemporaryDirectory() as data_dir:
            game = bot.Game(binary, options + ["--record", record], data_dir)
            s = game.state()
            while s["gameState"] != "Playing":
                game.send("wait 0.1")
                s = game.state()
            # A slide from one tile to another and a pause on the way.
            a, b = sorted((t for t in s["board"] if t["pileCnt"] == 0), key=lambda t: t["key"])[:2]
            game.send(f"down {a['x']} {a['y']}")
            game.send(f"move {b['x']} {b['y']}")
            game.send("up")
            game.send("wait 0.3")
            game.send("key escape")
            game.send("wait 0.8")
            game.send("call ResumeGame")
            game.send("wait 0.8")
            game.send("app pause")
            game.send("wait 0.5")
            game.send("app resume")
            game.send("set network off")
            # The keyboard's pick.
            game.send("key right")
            game.send("key return")
            game.send("wait 0.5")
            s = game.state()
            while s["gameState"] not in ("Win", "Lose"):
                tile = bot.choose(s) if s["gameState"] == "Playing" else None
                if tile is not None:
                    game.send("tap " + tile["key"])
                game.send("wait 0.1")
                s = game.state()
            game.send("wait 1.5")
            final = game.state()
            status, rest, err = game.close()
            if status != 0:
                return fail(f"the recorded run ended with status {status}: {err}")
        with open(record, encoding="utf-8") as f:
            lines = [json.loads(line) for line in f]
        if not lines or lines[0].get("format") != "stackmatch recording" or "end" not in lines[-1]:
            return fail("the recording has no header or no end")
        kinds = {k for line in lines for k in ("in", "out", "press") if k in line}
        if kinds != {"in", "out", "press"}:
            return fail(f"the recording lacks inputs, changes or presses: {sorted(kinds)}")
        # The replay needs no data folder, seed or level: they come with it.
        proc = subprocess.run([binary, "--headless", "--replay", record, "--script", "-"],
                              input="state\n", capture_output=True, text=True, timeout=300)
        if proc.returncode != 0:
            return fail(f"the replay ended with status {proc.returncode}: {proc.stderr[-2000:]}")
        if "ended in the recorded state" not in proc.stderr:
            return fail("the replay did not report the recorded end: " + proc.stderr[-2000:])
        again = json.loads(proc.stdout.splitlines()[-1])
        # What was played and sent counts from the previous `state`, which the
        # two runs asked for at different moments; the game's own end check
        # above compares those from the start.
        since = {"sounds", "events", "eventServices"}
        differ = sorted(k for k in (set(final) | set(again)) - since if final.get(k) != again.get(k))
        if differ:
            return fail("the replay ended otherwise in " + ", ".join(differ))
        print(f"record_replay: {final['gameState']} at frame {final['frameCount']}, "
              f"replayed to the same state", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
