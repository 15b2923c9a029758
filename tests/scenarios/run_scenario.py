#!/usr/bin/env python3
"""Runs one scenario script through the real game binary.

Usage: run_scenario.py GAME_BINARY SCENARIO.scn

A scenario is a headless script (see the README, "Headless scripts and the
snapshot"). It is played interactively through
`GAME --headless --data-dir TMP ARGS --script -`: the lines go to the game's
standard input one by one, every line of the file (so the game's error
messages name the lines of the file), and each `state` is answered before the
next line is sent. Besides the game's own commands a scenario may hold
directive, computed-command and expectation lines, which the game only sees
as comments:

  #! args --level 3 --seed 1     extra command-line options for the game
                                  (may be repeated; the words add up)
  #! levels FILE.json             play the level record in FILE.json (plain
                                  JSON of the level file, relative to the
                                  scenario) instead of the shipped levels: it
                                  is encrypted with stackmatch-tool (next to
                                  the game binary) into a resource folder of
                                  its own, which STACKMATCH_RESOURCES names;
                                  a FILE not ending in .json is taken as the
                                  level file itself, byte for byte
  #! editor                       run the editor build (stackmatch-editor, next
                                  to the game binary) instead of the game
  #! status 2                     the exit status the run must end with
                                  (default 0)
  #! stderr TEXT                  standard error must contain TEXT (may be
                                  repeated)
  #= EXPR                         a command computed from the snapshots so
                                  far: EXPR (Python) gives the command's text,
                                  which is sent in place of this line, e.g.
                                  #= f"down {tile('0,2,2')['x'] + 30} {tile('0,2,2')['y']}"
  #> EXPR                         after the previous `state` command, EXPR (a
                                  Python expression) must be true
  #! audio                        mix the game's sound into a file through SDL's
                                  disk driver (`--audio disk:FILE`); `level(t0,
                                  t1)` in EXPR is then the RMS level in dBFS of
                                  the mix between the audio times t0 and t1 (the
                                  snapshots' `audioTime`), -inf for silence;
                                  `peak(t0, t1)` its largest sample and
                                  `step(t0, t1)` its largest jump between
                                  neighbouring frames, both in dBFS.
                                  The file is written a little behind the mix:
                                  end a window 0.1 s before the latest snapshot

Every line the game prints on standard output must be one JSON snapshot (only
`state` prints). In EXPR these are at hand: `s` (the latest snapshot), `prev`
(the one before it, or None), `states` (all snapshots so far, in order),
`tile(key, snap=s)` (the board entry with that key, or None), `kinds(snap=s)`
(the kinds in the frame, in slot order), `count(name, field="sounds")` (how
often a sound or an event occurs in `s`), and len, any, all, sum, abs, min,
max, sorted, round, set.
"""
import argparse
import array
import json
import math
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import threading

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def make_resources(game, levels_path, folder):
    """A resource folder with the shipped resources and the fixture levels."""
    shipped = os.environ.get("STACKMATCH_RESOURCES") or os.path.join(REPO, "resources")
    for name in os.listdir(shipped):
        if name != "levels":
            os.symlink(os.path.join(shipped, name), os.path.join(folder, name))
    os.makedirs(os.path.join(folder, "levels"))
    if not levels_path.endswith(".json"):
        shutil.copyfile(levels_path, os.path.join(folder, "levels", "levels.dat"))
        return
    with open(levels_path, encoding="utf-8") as f:
        record = json.load(f)
    tool = os.path.join(os.path.dirname(os.path.abspath(game)), "stackmatch-tool")
    proc = subprocess.run([tool, "crypt", "encrypt"], input=json.dumps(record, separators=(",", ":")),
                          capture_output=True, text=True, timeout=60)
    if proc.returncode != 0:
        raise RuntimeError(f"stackmatch-tool crypt encrypt failed: {proc.stderr}")
    with open(os.path.join(folder, "levels", "levels.dat"), "w", encoding="utf-8") as f:
        f.write(proc.stdout)


MIX_RATE, MIX_CHANNELS = 44100, 2  # the game's disk mix: signed 16-bit, native order


def mix_samples(mix_file, t0, t1):
    """The mix's interleaved samples between audio times t0 and t1."""
    samples = array.array("h")
    with open(mix_file, "rb") as f:
        data = f.read()
    samples.frombytes(data[:len(data) // 2 * 2])
    first = max(0, int(t0 * MIX_RATE)) * MIX_CHANNELS
    last = min(len(samples), int(t1 * MIX_RATE) * MIX_CHANNELS)
    if last <= first:
        raise ValueError(f"no mix between {t0} and {t1} (the file holds {len(samples) / MIX_CHANNELS / MIX_RATE:.3f} s)")
    return samples[first:last]


def to_db(amplitude):
    return 20 * math.log10(amplitude / 32768) if amplitude > 0 else -math.inf


def mix_level(mix_file, t0, t1):
    """RMS level in dBFS of the mix between audio times t0 and t1."""
    samples = mix_samples(mix_file, t0, t1)
    return to_db(math.sqrt(sum(v * v for v in samples) / len(samples)))


def mix_peak(mix_file, t0, t1):
    """Peak of the mix between audio times t0 and t1, in dBFS."""
    return to_db(max(abs(v) for v in mix_samples(mix_file, t0, t1)))


def mix_step(mix_file, t0, t1):
    """The largest jump between neighbouring frames of the mix between audio
    times t0 and t1, in dBFS."""
    s = mix_samples(mix_file, t0, t1)
    return to_db(max((abs(s[i] - s[i - MIX_CHANNELS]) for i in range(MIX_CHANNELS, len(s))), default=0))


def environment(states, mix_file=None):
    s = states[-1] if states else None

    def tile(key, snap=None):
        snap = snap if snap is not None else s
        return next((t for t in snap["board"] if t["key"] == key), None)

    def kinds(snap=None):
        snap = snap if snap is not None else s
        return [t["type"] for t in snap["frame"]]

    def count(name, field="sounds"):
        return s[field].count(name)

    return {
        "s": s, "prev": states[-2] if len(states) > 1 else None, "states": states,
        "tile": tile, "kinds": kinds, "count": count,
        "len": len, "any": any, "all": all, "sum": sum, "abs": abs, "min": min, "max": max,
        "sorted": sorted, "round": round, "set": set, "math": math,
        "level": (lambda t0, t1: mix_level(mix_file, t0, t1)) if mix_file else None,
        "peak": (lambda t0, t1: mix_peak(mix_file, t0, t1)) if mix_file else None,
        "step": (lambda t0, t1: mix_step(mix_file, t0, t1)) if mix_file else None,
    }



class ArgumentParser(argparse.ArgumentParser):
    """The command line of a scenario program: its docstring is the help, and
    a wrong command line prints the docstring and ends with status 1."""

    def __init__(self, doc):
        super().__init__(description=doc, usage=argparse.SUPPRESS, allow_abbrev=False,
                         formatter_class=argparse.RawDescriptionHelpFormatter)

    def error(self, message):
        sys.stderr.write(f"{self.prog}: {message}\n{self.description}")
        sys.exit(1)

    def add_game(self, binary="binary"):
        """The game binary, and the game's own options after it."""
        self.add_argument(binary)
        self.add_argument("options", nargs=argparse.REMAINDER)

def main():
    parser = ArgumentParser(__doc__)
    parser.add_argument("game")
    parser.add_argument("scenario")
    arguments = parser.parse_args()
    game, path = arguments.game, arguments.scenario
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    args, stderr_needs, levels, audio = [], [], None, False
    status = 0
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if not stripped.startswith("#!"):
            continue
        words = shlex.split(stripped[2:])
        if words and words[0] == "args":
            args += words[1:]
        elif words and words[0] == "status" and len(words) == 2:
            status = int(words[1])
        elif words and words[0] == "stderr":
            stderr_needs.append(stripped[2:].strip()[len("stderr"):].strip())
        elif words == ["audio"]:
            audio = True
        elif words == ["editor"]:
            game = os.path.join(os.path.dirname(os.path.abspath(game)), "stackmatch-editor")
        elif words and words[0] == "levels" and len(words) == 2:
            levels = os.path.join(os.path.dirname(os.path.abspath(path)), words[1])
        else:
            print(f"{path}:{number}: unknown directive: {stripped}")
            return 1

    failed = 0
    states = []

    def fail(message):
        nonlocal failed
        print(message)
        failed += 1

    with tempfile.TemporaryDirectory() as data_dir, tempfile.TemporaryDirectory() as res_dir, \
            tempfile.TemporaryFile("w+", encoding="utf-8") as err:
        env = dict(os.environ)
        if levels:
            make_resources(game, levels, res_dir)
            env["STACKMATCH_RESOURCES"] = res_dir
        mix_file = os.path.join(res_dir, "mix.raw") if audio else None
        if audio:
            args += ["--audio", "disk:" + mix_file]
        cmd = [game, "--headless", "--data-dir", data_dir] + args + ["--script", "-"]
        proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=err, text=True,
                                bufsize=1, env=env)
        # A game that hangs is stopped; the run then fails on its status.
        watchdog = threading.Timer(110, proc.kill)
        watchdog.start()
        ended = False  # the game stopped reading (an error, or app quit)
        for number, line in enumerate(lines, 1):
            stripped = line.strip()
            if stripped.startswith("#>"):
                if not ended:
                    try:  # as a comment, so the game's line numbers stay those of the file
                        proc.stdin.write(line + "\n")
                    except (BrokenPipeError, OSError):
                        ended = True
                expr = stripped[2:].strip()
                if not states:
                    fail(f"{path}:{number}: no snapshot for: {expr}")
                    continue
                try:
                    ok = eval(expr, environment(states, mix_file))
                except Exception as e:  # a broken expectation is a failure too
                    ok = False
                    expr += f"  ({type(e).__name__}: {e})"
                if not ok:
                    fail(f"{path}:{number}: expectation failed: {expr}  [snapshot {len(states)}]")
                continue
            if ended:
                continue
            if stripped.startswith("#="):
                try:
                    line = str(eval(stripped[2:].strip(), environment(states, mix_file)))
                except Exception as e:
                    fail(f"{path}:{number}: cannot compute the command: {type(e).__name__}: {e}")
                    line = "# (not computed)"
                stripped = line.strip()
            try:
                proc.stdin.write(line + "\n")
                proc.stdin.flush()
            except (BrokenPipeError, OSError):
                ended = True
                continue
            if stripped.split("#", 1)[0].split() == ["state"]:
                out = proc.stdout.readline()
                if not out:
                    ended = True
                    continue
                try:
                    states.append(json.loads(out))
                except ValueError:
                    fail(f"{path}:{number}: the answer to state is not a snapshot: {out[:200]}")
        try:
            proc.stdin.close()
        except (BrokenPipeError, OSError):
            pass
        rest = proc.stdout.read()
        code = proc.wait()
        watchdog.cancel()
        err.seek(0)
        stderr = err.read()

    if rest.strip():
        fail(f"{path}: standard output holds more than the snapshots: {rest[:200]}")
    if code != status:
        fail(f"{path}: game exited with status {code}, expected {status}")
    for text in stderr_needs:
        if text not in stderr:
            fail(f"{path}: standard error lacks: {text}")
    if failed:
        sys.stderr.write(stderr[-4000:])
        return 1
    print(f"{path}: passed, {len(states)} snapshots")
    return 0


if __name__ == "__main__":
    sys.exit(main())
