#!/usr/bin/env python3
"""Records every how-to-play clip of tools/clips/clips.txt again, as
scripts/record-clips does, and checks from the game's snapshots during the
recording that each still shows its rule. A clip whose script no longer fits
the level it plays (another deal, another layout) fails here.

Usage: check_clips.py STACKMATCH_TOOL [CLIPS_DIR]
"""
import json
import os
import subprocess
import sys
import tempfile


def rule_problems(name, states):
    """What the snapshots say the clip fails to show (empty: it shows its rule)."""
    first, last = states[0], states[-1]
    sounds = [n for s in states for n in s["sounds"]]
    if name == "tap":
        if not any(len(s["frame"]) == 1 for s in states) or len(last["board"]) != len(first["board"]) - 1:
            return ["the tapped tile does not reach the tray"]
    elif name == "triple":
        if "tileClean" not in sounds or last["frame"] != [] or len(last["board"]) != len(first["board"]) - 3:
            return ["no triple clears from the tray"]
    elif name == "fullframe":
        if last["gameState"] != "Lose" or len(last["frame"]) != 7 or last["panel"] is not None:
            return [f"the tray does not fill (ends {last['gameState']} with {len(last['frame'])} tiles"
                    f", panel {last['panel']})"]
    elif name == "boosters":
        used = [t for t in "012" if last["propRecDic"][t] < first["propRecDic"][t]]
        if used != ["0", "1", "2"]:
            return [f"not every booster is used (used: {used})"]
    else:
        return [f"no rule known for the clip {name}"]
    return []


def main():
    tool = sys.argv[1]
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    clips = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "tools", "clips")
    problems = []
    with open(os.path.join(clips, "clips.txt"), encoding="utf-8") as f:
        entries = [line.split() for line in f if line.strip() and not line.startswith("#")]
    with tempfile.TemporaryDirectory() as tmp:
        for name, level, start, hold in entries:
            clip, states_file = os.path.join(tmp, name + ".webm"), os.path.join(tmp, name + ".jsonl")
            run = subprocess.run(
                [tool, "record", os.path.join(clips, name + ".txt"), clip, "--from", start, "--hold", hold,
                 "--level", level, "--seed", "1", "--size", "540x960", "--board", "--hand",
                 "--states", states_file],
                capture_output=True, text=True, timeout=300)
            if run.returncode != 0 or not os.path.getsize(clip):
                problems.append(f"{name}: not recorded: {run.stderr.strip()}")
                continue
            with open(states_file, encoding="utf-8") as f:
                states = [json.loads(line) for line in f]
            problems += [f"{name}: {p}" for p in rule_problems(name, states)]
    for p in problems:
        print(p)
    print(f"{len(entries)} clips, {len(problems)} problems")
    return 1 if problems or not entries else 0


if __name__ == "__main__":
    sys.exit(main())
