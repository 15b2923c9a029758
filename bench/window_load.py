#!/usr/bin/env python3
"""What an open window costs: the game's processor time and frames drawn.

Starts a virtual display (Xvfb) of its own, opens the game's window on one
screen, lets it settle and then, for N seconds, measures the game process's
processor time (user + system, from /proc) and the frames it drew (the
frame log the game writes when STACKMATCH_FRAME_LOG names a file). Prints
both per second of wall time, and the process's resident memory at the end
(VmRSS) and at its peak (VmHWM), with the load average. The data folder is a
temporary one.

screens:
  start   the start screen as it opens (its title tiles and Play button
          move for ever)
  level   a level at rest after its fly-in (--level, default 1329: 255 tiles)
  pause   the same level with its pause panel open (Escape)
  tap     the same level played: a tap on a free tile every 0.5 s (the
          tiles free after the opening, as a headless run of the same seed
          and window size deals them)

Needs Xvfb and xdotool (scripts/setup.sh installs them with the test packages).

    bench/window_load.py build/release/stackmatch [--screen start|level|pause|tap]
                         [--seconds N] [--settle S] [--level N] [--rounds R]
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SCREEN = "1280x2000x24"
SEED = 7


def start_display():
    """Starts Xvfb on a free display number; returns (process, ':N')."""
    read, write = os.pipe()
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", SCREEN, "-nolisten", "tcp"],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    with os.fdopen(read, "rb") as f:
        while not number.endswith(b"\n"):
            c = f.read(1)
            if not c:
                proc.kill()
                raise SystemExit("Xvfb did not start")
            number += c
    return proc, ":" + number.decode().strip()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def resident_mb(pid):
    """The process's resident memory now and at its peak (VmRSS, VmHWM), MB."""
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key] = value.split()
    return int(fields["VmRSS"][0]) / 1024, int(fields["VmHWM"][0]) / 1024


def frame_counts(path):
    """The last line of the frame log: (monotonic seconds, frames drawn, frames stepped)."""
    try:
        with open(path) as f:
            lines = [l.split() for l in f if l.strip()]
    except FileNotFoundError:
        return None
    if not lines:
        return None
    t, drawn, stepped = lines[-1][:3]
    return float(t), int(drawn), int(stepped)


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True,
                          text=True).stdout


def window_id(env, deadline):
    while time.monotonic() < deadline:
        out = subprocess.run(["xdotool", "search", "--name", "Stackmatch"], env=env,
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[0]
        time.sleep(0.05)
    raise SystemExit("the game's window did not appear")


def free_tiles(game, level, width, height, data):
    """Screen positions of the tiles nothing covers after the level's opening,
    as the same seed deals them in a window of this size."""
    script = "wait 4\nstate\napp quit\n"
    out = subprocess.run(
        [game, "--headless", "--data-dir", data, "--seed", str(SEED), "--level", str(level),
         "--size", f"{width}x{height}", "--script", "-"],
        input=script, capture_output=True, text=True, check=True).stdout
    board = json.loads(out.splitlines()[0])["board"]
    return [(t["x"], t["y"]) for t in board if t["pileCnt"] == 0]


def run_once(game, screen, seconds, settle, level):
    display, name = start_display()
    tmp = tempfile.mkdtemp(prefix="stackmatch-window-load-")
    try:
        env = dict(os.environ, DISPLAY=name)
        env.pop("WAYLAND_DISPLAY", None)
        log = os.path.join(tmp, "frames.log")
        env["STACKMATCH_FRAME_LOG"] = log
        cmd = [game, "--data-dir", os.path.join(tmp, "data"), "--audio", "none", "--seed",
               str(SEED)]
        if screen != "start":
            cmd += ["--level", str(level)]
        proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            wid = window_id(env, time.monotonic() + 20)
            taps = []
            if screen == "tap":
                geometry = xdotool(env, "getwindowgeometry", "--shell", wid)
                size = dict(l.split("=") for l in geometry.split())
                taps = free_tiles(game, level, int(size["WIDTH"]), int(size["HEIGHT"]),
                                  os.path.join(tmp, "headless"))
            time.sleep(settle)
            if screen == "pause":
                xdotool(env, "windowfocus", "--sync", wid)
                xdotool(env, "key", "--window", wid, "Escape")
                time.sleep(2)  # the panel's slide-in
            if proc.poll() is not None:
                raise SystemExit(f"the game ended early (status {proc.returncode})")
            t0, cpu0, counts0 = time.monotonic(), cpu_seconds(proc.pid), frame_counts(log)
            next_tap = t0
            while time.monotonic() < t0 + seconds:
                if taps and time.monotonic() >= next_tap:
                    x, y = taps.pop(0)
                    xdotool(env, "mousemove", "--window", wid, str(int(x)), str(int(y)),
                            "click", "1")
                    next_tap += 0.5
                time.sleep(0.02)
            t1, cpu1 = time.monotonic(), cpu_seconds(proc.pid)
            rss, peak = resident_mb(proc.pid)
            proc.send_signal(signal.SIGTERM)
            proc.wait(timeout=20)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        counts1 = frame_counts(log)
        if not counts0 or not counts1:
            raise SystemExit("the game wrote no frame log (STACKMATCH_FRAME_LOG)")
        return (cpu1 - cpu0) / (t1 - t0), (counts1[1] - counts0[1]) / (t1 - t0), rss, peak
    finally:
        display.terminate()
        display.wait()
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("game")
    p.add_argument("--screen", choices=["start", "level", "pause", "tap"], default="start")
    p.add_argument("--seconds", type=float, default=30)
    p.add_argument("--settle", type=float, default=4)
    p.add_argument("--level", type=int, default=1329)
    p.add_argument("--rounds", type=int, default=1)
    a = p.parse_args()
    cpus, draws, rss, peaks = [], [], [], []
    for _ in range(a.rounds):
        cpu, drawn, resident, peak = run_once(a.game, a.screen, a.seconds, a.settle, a.level)
        cpus.append(cpu)
        draws.append(drawn)
        rss.append(resident)
        peaks.append(peak)
    load = os.getloadavg()
    cpu = statistics.median(cpus)
    print(f"window, {a.screen} screen, {a.seconds:g} s x {a.rounds}: "
          f"game CPU {cpu:.3f} s/s ({cpu * 100:.1f} %), "
          f"frames drawn {statistics.median(draws):.1f} /s, "
          f"resident {statistics.median(rss):.0f} MB (peak {statistics.median(peaks):.0f} MB); "
          f"load average {load[0]:.2f} {load[1]:.2f} {load[2]:.2f}")


if __name__ == "__main__":
    sys.exit(main())
