#!/usr/bin/env python3
"""A designer's round trip through the level editor, with the real binary.

Usage: editor_roundtrip.py EDITOR_BINARY

In `stackmatch-editor --headless --script -` on a fresh data folder, the
designer goes past the last level to an empty one, paints a three-layer
level of 36 tiles with pointer presses and drags (20 on the bottom layer,
12 on the shifted layer above it, 4 on top), sets its kinds, saves it and
playtests it until it is won (the bot's choice of tiles, bot.py; a lost
attempt is restarted). A second
run on the same data folder finds the level again in the working level file,
tile for tile. Exit status 0 when all of it holds.
"""
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bot  # noqa: E402
import run_scenario  # noqa: E402

LAYER0 = [(c, r) for r in range(2, 6) for c in (range(2, 7) if r % 2 == 0 else range(6, 1, -1))]
LAYER1 = [(c, r) for r in range(2, 5) for c in (range(2, 6) if r % 2 == 0 else range(5, 1, -1))]
LAYER2 = [(3, 3), (5, 3), (5, 4), (3, 4)]
MAX_ATTEMPTS = 20  # the deal is random: a designer plays again until it is won


def check(cond, what):
    if not cond:
        raise RuntimeError(what)


def point(s, c, r, shifted):
    """The screen point of a cell's centre, from the snapshot's board geometry."""
    e = s["editor"]
    half = 0.5 if shifted else 0.0
    return (e["cellOrigin"]["x"] + (c + half) * e["cellStep"]["x"],
            e["cellOrigin"]["y"] + (r + half) * e["cellStep"]["y"])


def stroke(game, s, cells, shifted):
    for i, (c, r) in enumerate(cells):
        x, y = point(s, c, r, shifted)
        game.send(("down" if i == 0 else "move") + f" {x:.2f} {y:.2f}")
    game.send("up")


def paint_and_playtest(binary, data_dir):
    game = bot.Game(binary, ["--level", "2888", "--seed", "1"], data_dir)
    game.send("wait 1.5")
    game.send("call EnterEditMode")
    game.send("call NextLvBtnClick")
    s = game.state()
    check(s["editor"]["isEditMode"] and s["currentLv"] == 2889 and s["board"] == [],
          f"an empty level to paint: {s['editor']}")
    game.send("call CreateModeBtnClick")
    stroke(game, s, LAYER0, False)
    stroke(game, s, LAYER1, True)
    for cell in LAYER2:
        stroke(game, s, [cell], False)
    # The kinds field takes a press, the typed number and return.
    f = s["editor"]["lvTileMaxCntInputField"]
    game.send(f"down {f['x']} {f['y']}")
    game.send("up")
    for _ in range(2):
        game.send("key backspace")
    game.send("type 9")
    game.send("key return")
    s = game.state()
    layers = sorted({t["key"].split(",")[0] for t in s["board"]})
    check(len(s["board"]) == 36 and layers == ["0", "1", "2"], f"36 tiles on 3 layers: {layers}")
    check(s["editor"]["tileCntTx"] == "36" and s["editor"]["tileCntColor"] == "black",
          f"the count: {s['editor']}")
    check(s["sounds"].count("show") == 12 * 4 + 4 * 4, "a \"show\" per covered tile")
    check(s["editor"]["info"] == "3 layers \u00b7 9 kinds\npasses the level checks",
          f"the live line: {s['editor']['info']!r}")
    painted = sorted((t["key"], t["pileCnt"]) for t in s["board"])
    game.send("call LvSaveBtnClick")
    s = game.state()
    # A level after the additional ones breaks the numbering: the editor says so first.
    p = s["editor"]["prompt"]
    check(p and "level 2889 follows the additional levels" in p["text"], f"asked first: {p}")
    save = next(a for a in p["answers"] if a["label"] == "Save anyway")
    game.send(f"down {save['x']} {save['y']}")
    game.send("up")
    s = game.state()
    check(s["editor"]["alert"] == "Level 2889 saved", f"saved: {s['editor']['alert']}")
    game.send("call TestLvBtnClick")
    s = game.state()
    check(not s["editor"]["isEditMode"], "the playtest leaves edit mode")
    for attempt in range(MAX_ATTEMPTS):
        while s["gameState"] not in ("Win", "Lose"):
            tile = bot.choose(s) if s["gameState"] == "Playing" else None
            game.send(f"tap {tile['key']}" if tile else "wait 0.1")
            game.send("wait 0.1")
            s = game.state()
        if s["gameState"] == "Win":
            break
        # As a designer would: give up the second chance and restart the level.
        game.send("wait 1.5")
        s = game.state()
        if s["panel"] == "second":
            game.send("call GiveUpBtnClick")
            game.send("wait 1.5")
        game.send("call RestartBtnClick")
        game.send("wait 3")
        s = game.state()
    check(s["gameState"] == "Win", f"the playtest is won, not {s['gameState']}")
    status, rest, err = game.close()
    check(status == 0 and not rest.strip(), f"the first run ended with {status}: {err}")
    return painted


def find_again(binary, data_dir, painted):
    game = bot.Game(binary, ["--level", "2889"], data_dir)
    game.send("wait 1.5")
    game.send("call EnterEditMode")
    s = game.state()
    found = sorted((t["key"], t["pileCnt"]) for t in s["board"])
    check(found == painted, "the level is found again, tile for tile")
    check(s["editor"]["lvTileMaxCntInputField"]["text"] == "9", "with its kinds")
    status, _, err = game.close()
    check(status == 0, f"the second run ended with {status}: {err}")


def main(argv):
    parser = run_scenario.ArgumentParser(__doc__)
    parser.add_argument("editor")
    editor = parser.parse_args(argv).editor
    with tempfile.TemporaryDirectory() as data_dir:
        try:
            find_again(editor, data_dir, paint_and_playtest(editor, data_dir))
        except RuntimeError as e:
            print(f"editor_roundtrip: {e}", file=sys.stderr)
            return 1
    print("editor_roundtrip: painted, saved, won and found again", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
