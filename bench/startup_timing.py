#!/usr/bin/env python3
"""Start-up timing of the game, measured against outside yardsticks.

headless: a headless start that quits at once (`--headless --script` with
`app quit`), against the peer pipeline that reads the shipped level file
with the system's tools, `base64 -d | openssl enc -d -aes-128-cbc -nopad |
jq -c .`, the two run in turns; the figure is the ratio of their medians
(aim: at most 0.12), with the filesystem of its scratch data folder (TMPDIR
chooses where: /dev/shm for tmpfs) and the load average.

window: with --window, the time from starting a windowed game (under the
display in DISPLAY, e.g. run inside xvfb-run) to its report that the first
frame was saved (aim: at most 75 ms).

    bench/startup_timing.py build/release/stackmatch [--rounds N] [--window]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(os.path.dirname(HERE), "resources")


def load():
    return "load average %.2f %.2f %.2f" % os.getloadavg()


def filesystem(path):
    """The type of the filesystem a folder is on (ext4, tmpfs, ...)."""
    out = subprocess.run(["stat", "-f", "-c", "%T", path], capture_output=True, text=True)
    return out.stdout.strip() or "an unknown filesystem"


def timed(cmd, **kw):
    start = time.perf_counter()
    subprocess.run(cmd, check=True, **kw)
    return time.perf_counter() - start


def headless(game, rounds):
    with open(os.path.join(RESOURCES, "settings.json")) as f:
        settings = json.load(f)
    key = settings["cipherKey"].encode().hex()
    iv = settings["cipherIv"].encode().hex()
    levels = os.path.join(RESOURCES, "levels", "levels.dat")
    pipeline = (f"base64 -d '{levels}' | openssl enc -d -aes-128-cbc -nopad -K {key} -iv {iv}"
                " | jq -c . > /dev/null")
    game_times, peer_times = [], []
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "quit.scn")
        with open(script, "w") as f:
            f.write("app quit\n")
        cmd = [game, "--headless", "--data-dir", os.path.join(tmp, "data"), "--script", script]
        subprocess.run(cmd, check=True)  # the first run makes the data folder
        for _ in range(rounds):
            peer_times.append(timed(["bash", "-o", "pipefail", "-c", pipeline]))
            game_times.append(timed(cmd, stdout=subprocess.DEVNULL))
        fs = filesystem(tmp)
    g, p = statistics.median(game_times), statistics.median(peer_times)
    print(f"headless start to quit: {g * 1000:.1f} ms; peer pipeline: {p * 1000:.1f} ms; "
          f"ratio {g / p:.3f} (aim: at most 0.12); data folder on {fs}; {load()}")


def window(game, rounds):
    times = []
    with tempfile.TemporaryDirectory() as tmp:
        shot = os.path.join(tmp, "first.png")
        cmd = [game, "--data-dir", os.path.join(tmp, "data"), "--audio", "none",
               "--screenshot", shot]
        for _ in range(rounds + 1):
            start = time.perf_counter()
            p = subprocess.Popen(cmd, stderr=subprocess.PIPE, text=True)
            for line in p.stderr:
                if "first frame saved" in line:
                    times.append(time.perf_counter() - start)
                    break
            p.terminate()
            p.wait()
    if len(times) < 2:
        sys.exit("the window never reported its first frame")
    first = statistics.median(times[1:])  # the first run warms the caches
    print(f"windowed start to first frame: {first * 1000:.1f} ms (aim: at most 75 ms); {load()}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("game")
    ap.add_argument("--rounds", type=int, default=21)
    ap.add_argument("--window", action="store_true")
    a = ap.parse_args()
    headless(a.game, a.rounds)
    if a.window:
        window(a.game, a.rounds)


if __name__ == "__main__":
    main()
