#!/usr/bin/env python3
"""Runs one scenario script through the real game binary.

Usage: run_scenario.py GAME_BINARY SCENARIO.scn

A scenario is a headless script (see the README, "Headless scripts and the
snapshot"). It is fed to `GAME --headless --data-dir TMP ARGS --script -` on
standard input, every line of it, so the game's error messages name the
lines of the file. Besides the game's own commands it may hold directive and
expectation lines, which the game only sees as comments:

  #! args --level 3 --seed 1     extra command-line options for the game
                                  (may be repeated; the words add up)
  #! status 2                     the exit status the run must end with
                                  (default 0)
  #! stderr TEXT                  standard error must contain TEXT (may be
                                  repeated)
  #> EXPR                         after the previous `state` command, EXPR (a
                                  Python expression over the snapshot `s`)
                                  must be true

Every line the game prints on standard output must be one JSON snapshot (only
`state` prints); the expectations that follow a `state` command are checked
against its snapshot. In EXPR, besides `s`, these are at hand: `prev` (the
snapshot before `s`, or None), `tile(key)` (the board entry with that key, or
None), `kinds(s)` (the list of kinds in the frame, in slot order), and len,
any, all, sum, abs, min, max, sorted, round.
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
    args, script, checks, stderr_needs = [], [], [], []
    status = 0
    state_index = -1
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        # The game gets every line, so its error messages name the lines of the file.
        script.append(line)
        if stripped.startswith("#!"):
            words = shlex.split(stripped[2:])
            if words and words[0] == "args":
                args += words[1:]
            elif words and words[0] == "status" and len(words) == 2:
                status = int(words[1])
            elif words and words[0] == "stderr":
                stderr_needs.append(stripped[2:].strip()[len("stderr"):].strip())
            else:
                print(f"{path}:{number}: unknown directive: {stripped}")
                return 1
            continue
        if stripped.startswith("#>"):
            checks.append((state_index, number, stripped[2:].strip()))
            continue
        if stripped.split("#", 1)[0].split() == ["state"]:
            state_index += 1
    with tempfile.TemporaryDirectory() as data_dir:
        cmd = [game, "--headless", "--data-dir", data_dir] + args + ["--script", "-"]
        proc = subprocess.run(cmd, input="\n".join(script) + "\n", capture_output=True, text=True, timeout=110)
    failed = 0
    if proc.returncode != status:
        print(f"{path}: game exited with status {proc.returncode}, expected {status}")
        failed += 1
    for text in stderr_needs:
        if text not in proc.stderr:
            print(f"{path}: standard error lacks: {text}")
            failed += 1
    states = []
    for number, out_line in enumerate(proc.stdout.splitlines(), 1):
        try:
            states.append(json.loads(out_line))
        except ValueError:
            print(f"{path}: standard output line {number} is not a snapshot: {out_line[:200]}")
            failed += 1
    for index, number, expr in checks:
        if index < 0 or index >= len(states):
            print(f"{path}:{number}: no snapshot for: {expr}")
            failed += 1
            continue
        s = states[index]
        env = {
            "s": s,
            "prev": states[index - 1] if index > 0 else None,
            "tile": lambda key, s=s: next((t for t in s["board"] if t["key"] == key), None),
            "kinds": lambda snap: [t["type"] for t in snap["frame"]],
            "len": len, "any": any, "all": all, "sum": sum, "abs": abs,
            "min": min, "max": max, "sorted": sorted, "round": round,
        }
        try:
            ok = eval(expr, env)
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
