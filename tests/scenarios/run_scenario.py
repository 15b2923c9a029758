#!/usr/bin/env python3
"""Runs one scenario script through the real game binary.

Usage: run_scenario.py GAME_BINARY SCENARIO.scn

A scenario is a headless script (see the README). Besides the game's own
commands it may hold expectation lines, which the game never sees:

  #! args --level 3 --seed 1     extra command-line options for the game
  #> EXPR                         after the previous `state` command, EXPR (a
                                  Python expression over the snapshot `s`)
                                  must be true

Every `state` line the game prints is parsed as JSON; the expectations that
follow a `state` command are checked against that snapshot.
"""
import json
import shlex
import subprocess
import sys
import tempfile


def main():
    game, path = sys.argv[1], sys.argv[2]
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    args, script, checks = [], [], []
    state_index = -1
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if stripped.startswith("#!"):
            words = shlex.split(stripped[2:])
            if words and words[0] == "args":
                args += words[1:]
            continue
        if stripped.startswith("#>"):
            checks.append((state_index, number, stripped[2:].strip()))
            continue
        script.append(line)
        if stripped.split(" ", 1)[0] == "state":
            state_index += 1
    with tempfile.TemporaryDirectory() as data_dir:
        cmd = [game, "--headless", "--data-dir", data_dir] + args + ["--script", "-"]
        proc = subprocess.run(cmd, input="\n".join(script) + "\n", capture_output=True, text=True, timeout=110)
    if proc.returncode != 0:
        sys.stderr.write(proc.stderr)
        print(f"{path}: game exited with status {proc.returncode}")
        return 1
    states = [json.loads(l) for l in proc.stdout.splitlines() if l.startswith("{")]
    failed = 0
    for index, number, expr in checks:
        if index < 0 or index >= len(states):
            print(f"{path}:{number}: no snapshot for: {expr}")
            failed += 1
            continue
        s = states[index]
        try:
            ok = eval(expr, {"s": s, "len": len, "any": any, "all": all, "sum": sum, "abs": abs})
        except Exception as e:  # a broken expectation is a failure too
            ok = False
            expr += f"  ({type(e).__name__}: {e})"
        if not ok:
            print(f"{path}:{number}: expectation failed: {expr}")
            failed += 1
    if failed:
        sys.stderr.write(proc.stderr[-4000:])
        return 1
    print(f"{path}: {len(checks)} expectations held")
    return 0


if __name__ == "__main__":
    sys.exit(main())
