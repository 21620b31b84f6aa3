#!/usr/bin/env python3
"""Start-up, memory and per-scene figures of the game beside the raw SDL2 floor.

  perfmem.py memory OUT.json   first_frame_s, peak_rss_mb, rss_growth_10min_mb and their floors
  perfmem.py scenes OUT.json   load_ms_<Scene> and busiest_frame_ms_<Scene>

Env: BENCH_BUILD (a Release build with cookie-kitchen and floor-start),
BENCH_QUICK=1 for shorter runs. Every run is headless on the offscreen GL
renderer with Mesa's default llvmpipe threads, as a player's run would be.
"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = os.environ.get("BENCH_BUILD", "build/rel")
QUICK = os.environ.get("BENCH_QUICK", "") == "1"
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
GAME = os.path.join(BUILD, "cookie-kitchen")
FLOOR = os.path.join(BUILD, "floor-start")
# The floor loads one of the game's own pictures: a full-screen background.
PICTURE = os.path.join(SOURCE, "assets", "GameImages", "MainMenuScene", "Background.svg")


def env():
    e = dict(os.environ)
    e["SDL_VIDEODRIVER"] = "offscreen"
    e["SDL_AUDIODRIVER"] = "dummy"
    e.pop("LP_NUM_THREADS", None)  # default threads, as a player's machine runs
    return e


def game(*args, data):
    return [GAME, "--headless", "--data", data, "--seed", "7"] + list(args)


def run_measured(cmd):
    """Runs cmd; returns (seconds to its 'first-frame' line, peak RSS in MB, exit status)."""
    start = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env())
    first = None
    for line in p.stdout:
        if first is None and line.strip() == b"first-frame":
            first = time.perf_counter() - start
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = status
    return first, usage.ru_maxrss / 1024.0, os.waitstatus_to_exitcode(status)


def row(name, value, unit):
    return {"name": name, "value": round(value, 3), "unit": unit}


def memory(out):
    rows = []
    rounds = 3 if QUICK else 7
    ours, floor = [], []
    with tempfile.TemporaryDirectory() as tmp:
        # Start to first frame, interleaved so both see the same machine. One
        # data folder throughout, as a player's: the first start after
        # installing rasterises the pictures (first_frame_cold_s), every
        # later one reads them back.
        start = os.path.join(tmp, "start")
        cold, _, _ = run_measured(game("--seconds", "0.05", "--timings", os.path.join(tmp, "t.json"), data=start))
        rows.append(row("first_frame_cold_s", cold, "s"))
        warmups = []
        for i in range(rounds):
            f, _, _ = run_measured(game("--seconds", "0.05", "--timings", os.path.join(tmp, "t.json"), data=start))
            ours.append(f)
            # Part of it: the renderer's draws of each kind at start (Renderer::warmUp).
            warmups.append(json.load(open(os.path.join(tmp, "t.json"))).get("rendererWarmUpMs", -1))
            f, _, _ = run_measured([FLOOR, PICTURE, "3"])
            floor.append(f)
        a, b = statistics.median(ours), statistics.median(floor)
        rows += [row("first_frame_s", a, "s"), row("first_frame_floor_s", b, "s"),
                 row("first_frame_over_floor", a / b, "ratio"),
                 row("renderer_warmup_ms", statistics.median(warmups), "ms")]
        # Peak memory of one whole autoplayed session, and of the floor drawing as many frames.
        t = os.path.join(tmp, "session.json")
        _, peak, status = run_measured(game("--autoplay", "--sessions", "1", "--timings", t,
                                            data=os.path.join(tmp, "session")))
        if status != 0:
            raise SystemExit("autoplay session failed")
        frames = sum(s["frames"] + s["visits"] for s in json.load(open(t))["scenes"].values())
        _, floor_peak, _ = run_measured([FLOOR, PICTURE, str(frames)])
        rows += [row("peak_rss_mb", peak, "MB"), row("peak_rss_floor_mb", floor_peak, "MB"),
                 row("peak_rss_over_floor", peak / floor_peak, "ratio")]
        # Growth over ten minutes of game time (two and a half in a quick
        # run) at the normal 1/60 s step, every frame drawn: growth comes from
        # frames and scene loads, so game time at the real frame rate is what
        # counts. Warm-up is the first three sessions (about 300 s), while the
        # caches fill to their bounds. Memory rises and falls with the scene
        # (the decoration scene is the highest), so growth is the highest
        # sample of the last 150 s against the highest of the 150 s after
        # warm-up.
        warmup, window = 300, 150
        seconds = warmup + (150 if QUICK else 600)
        t = os.path.join(tmp, "long.json")
        _, _, status = run_measured(game("--autoplay", "--sessions", "10000", "--seconds", str(seconds),
                                         "--timings", t, data=os.path.join(tmp, "long")))
        rss = json.load(open(t))["rssMb"]
        early = max([mb for s, mb in rss if warmup <= s < warmup + window] or [0])
        late = max([mb for s, mb in rss if s >= seconds - window] or [0])
        name = "rss_growth_10min_mb" if not QUICK else "rss_growth_2_5min_mb"
        rows += [row(name, late - early, "MB"), row("rss_peak_after_warmup_mb", early, "MB"),
                 row("rss_peak_at_end_mb", late, "MB")]
    json.dump(rows, open(out, "w"), indent=1)
    return rows


def scene_key(name):
    return re.sub(r"[^A-Za-z0-9]+", "_", name).strip("_")


STEPS = {"firstParseMs": "parse", "firstBuildMs": "build", "firstAwakeMs": "awake", "firstFrameMs": "frame"}
STEP_SCENES = ["SplashScene", "MainMenuScene", "SelectionScene"]


def scenes(out):
    rows = []
    # The first round starts with an empty data folder (nothing rasterised
    # yet: a first start after installing); later rounds reuse it, as every
    # later start of the game does.
    rounds = 2 if QUICK else 3
    loads, busiest, cold, overdraw = {}, {}, {}, {}
    steps = {}  # (scene, step): the warm first visits' parse, build, awake and first frame
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        for i in range(rounds):
            t = os.path.join(tmp, "s%d.json" % i)
            _, _, status = run_measured(game("--autoplay", "--sessions", "1", "--timings", t, data=data))
            if status != 0:
                raise SystemExit("autoplay session failed")
            for name, s in json.load(open(t))["scenes"].items():
                if i == 0:
                    cold[name] = s["firstLoadMs"]
                else:
                    loads.setdefault(name, []).append(s["firstLoadMs"])
                    for step in STEPS:
                        if s.get(step, -1) >= 0:
                            steps.setdefault((name, step), []).append(s[step])
                busiest.setdefault(name, []).append(s["busiestFrameMs"])
                overdraw.setdefault(name, []).append(s["mostOverdraw"])
            # The decoration scene at its busiest: many toppings and bites.
            script = os.path.join(HERE, "busy_decoration.json")
            t = os.path.join(tmp, "b%d.json" % i)
            subprocess.run(game("--scene", "DressingScene", "--script", script, "--out", os.path.join(tmp, "o"),
                                "--timings", t, data=os.path.join(tmp, "b%d" % i)),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env())
            if os.path.exists(t):
                s = json.load(open(t))["scenes"].get("DressingScene")
                if s:
                    busiest.setdefault("DressingScene_busy", []).append(s["busiestFrameMs"])
                    overdraw.setdefault("DressingScene_busy", []).append(s["mostOverdraw"])
    for name in sorted(loads):
        rows.append(row("load_ms_" + scene_key(name), statistics.median(loads[name]), "ms"))
    for name in sorted(cold):
        rows.append(row("load_ms_cold_" + scene_key(name), cold[name], "ms"))
    # Where the first visits of the scenes with nothing before them to get
    # them ready go: the file read and parsed, objects built, woken, first frame.
    for name in STEP_SCENES:
        for step in STEPS:
            if (name, step) in steps:
                rows.append(row("load_%s_ms_%s" % (STEPS[step], scene_key(name)),
                                statistics.median(steps[(name, step)]), "ms"))
    for name in sorted(busiest):
        rows.append(row("busiest_frame_ms_" + scene_key(name), statistics.median(busiest[name]), "ms"))
    # Pixels drawn over the frame's pixels in the scene's fullest frame.
    for name in sorted(overdraw):
        rows.append(row("overdraw_" + scene_key(name), max(overdraw[name]), "x"))
    json.dump(rows, open(out, "w"), indent=1)
    return rows


if __name__ == "__main__":
    what, out = sys.argv[1], sys.argv[2]
    rows = {"memory": memory, "scenes": scenes}[what](out)
    for r in rows:
        print("%-40s %10.3f %s" % (r["name"], r["value"], r["unit"]))
