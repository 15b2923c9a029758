#!/usr/bin/env python3
"""The settings panel's choices hold after a restart.

Usage: settings_restart.py GAME_BINARY

A first run opens the settings panel from the start screen, turns the
animations off, picks the next language and the largest text size, then
quits; a second run on the same data folder starts in that language with
reduced motion and that text size, and --lang still wins over the stored
language. Exit status 0 when all holds.
"""
import json
import subprocess
import sys
import tempfile


def run(binary, data_dir, script, *args):
    done = subprocess.run(
        [binary, "--headless", "--data-dir", data_dir, *args, "--script", "-"],
        input=script, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise SystemExit(f"the game ended with status {done.returncode}: {done.stderr[-2000:]}")
    return [json.loads(line) for line in done.stdout.splitlines()]


def main(argv):
    if len(argv) != 1:
        sys.stderr.write(__doc__)
        return 1
    binary = argv[0]
    with tempfile.TemporaryDirectory() as data_dir:
        first = run(binary, data_dir, "wait 1.5\ncall SettingsBtnClick\ncall ReducedMotionBtnClick\n"
                    "call LanguageBtnClick\ncall TextSizeBtnClick\ncall TextSizeBtnClick\n"
                    "state\napp quit\n", "--lang", "en")
        chosen = first[-1]["settings"]["nextLanguage"]
        if chosen != "de" or not first[-1]["settings"]["reducedMotion"]:
            print(f"settings_restart: the first run chose {first[-1]['settings']}", file=sys.stderr)
            return 1
        again = run(binary, data_dir, "wait 1\nstate\n")[-1]["settings"]
        if again["language"] != "de" or not again["reducedMotion"] or again["textSize"] != 150:
            print(f"settings_restart: after a restart the settings are {again}", file=sys.stderr)
            return 1
        forced = run(binary, data_dir, "wait 1\nstate\n", "--lang", "fr")[-1]["settings"]
        if forced["language"] != "fr":
            print(f"settings_restart: --lang fr started in {forced['language']}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
