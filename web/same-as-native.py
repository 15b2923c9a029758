#!/usr/bin/env python3
"""Plays a level with the bot (tests/scenarios/bot.py) on the desktop game and
on the wasm game in node, and checks that both end alike: the end state, the
score, the stars and the deal code.

Usage: same-as-native.py NATIVE_GAME WASM_GAME [GAME OPTIONS...]
"""
import json
import os
import subprocess
import sys

BOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "scenarios", "bot.py")
KEPT = ("gameState", "currentLv", "currentScore", "currentLvStarNum", "dealCode")


def play(binary, options):
    run = subprocess.run([sys.executable, BOT, "--check-replay", binary] + options,
                         capture_output=True, text=True, timeout=900)
    if run.returncode != 0:
        sys.exit(f"the bot failed on {binary}: {run.stderr[-2000:]}")
    final = json.loads(run.stdout.strip().splitlines()[-1])
    return {key: final.get(key) for key in KEPT}


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    native = play(argv[1], argv[3:])
    wasm = play(argv[2], argv[3:])
    print("desktop:", json.dumps(native))
    print("wasm:   ", json.dumps(wasm))
    if native != wasm:
        sys.exit("the wasm game ended otherwise than the desktop game")


if __name__ == "__main__":
    main(sys.argv)
