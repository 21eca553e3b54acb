#!/usr/bin/env python3
"""Measures each performance figure next to its baseline in one run and prints the table.

Usage: tools/bench_table.py [BUILD_DIR]   (default build/release; scripts/bench.sh calls it)

Each row gives the figure, its baseline measured in the same run, their ratio and whether
the goal holds. Whole programs and the core figures are timed by their fastest run (whole
programs show their median run beside it), the level loads and renders by the median of
their benchmark's repetitions; the machine may be shared, so read the ratios rather than the
absolute figures.
"""
import json
import os
import re
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/release"))
SEEKFIND = os.path.join(BUILD, "cli/seekfind")
BARE_SDL = os.path.join(BUILD, "bench/bare_sdl")
PEAK_RSS = os.path.join(BUILD, "bench/peak_rss")
CONTENT = os.path.join(ROOT, "content")
LEVELS = range(1, 9)


def run_benchmarks(program, pattern, extra=(), repetitions=3, fastest=False):
    """Google-benchmark results by name, in ns: the median of the repetitions, or with
    `fastest` the repetition that took the least CPU time."""
    out = subprocess.run([os.path.join(BUILD, "bench", program), "--benchmark_filter=" + pattern,
                          "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
                          f"--benchmark_report_aggregates_only={'false' if fastest else 'true'}",
                          *extra],
                         check=True, capture_output=True, text=True).stdout
    results = {}
    for b in json.loads(out)["benchmarks"]:
        if fastest:
            if b.get("run_type") != "iteration":
                continue
            kept = results.get(b["run_name"])
            if kept and kept["cpu_time"] <= b["cpu_time"]:
                continue
        elif b.get("aggregate_name") != "median":
            continue
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
        results[b["run_name"]] = dict(b, ns=b["real_time"] * scale)
    return results


ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def run_process(args):
    """(wall seconds, stdout) of one run of a program."""
    start = time.perf_counter()
    proc = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=ENV,
                          cwd=ROOT)
    wall = time.perf_counter() - start
    if proc.returncode != 0:
        raise SystemExit(f"{' '.join(args)} failed with {proc.returncode}")
    return wall, proc.stdout.decode()


def peak_rss(args):
    """The peak resident memory of one run of a program, in MB. Through bench/peak_rss: the
    peak the kernel reports for a child of this script would count the script's own memory."""
    proc = subprocess.run([PEAK_RSS, *args], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          env=ENV, cwd=ROOT)
    if proc.returncode != 0:
        raise SystemExit(f"{' '.join(args)} failed with {proc.returncode}")
    return int(proc.stderr.decode().split()[-1]) / 1024


def timed_process(args, runs):
    """(fastest wall seconds, median wall seconds, peak RSS in MB, stdout) of several runs (the
    peak from one more run).

    The figures take the fastest run: on a shared virtual machine the same run takes up to
    half as long again on one virtual CPU as on another, and other programs only ever add
    time, so the fastest run is the one nearest what the program itself costs. The median is
    shown beside it."""
    results = [run_process(args) for _ in range(runs)]
    walls = [r[0] for r in results]
    return min(walls), statistics.median(walls), peak_rss(args), results[0][1]


rows = []


def row(figure, now, baseline, ratio, goal, met):
    rows.append((figure, now, baseline, ratio, goal, "yes" if met else "NO"))


def main():
    headless = [SEEKFIND, "--headless", "--content", CONTENT]

    # Whole-process figures first, while the machine is quietest.
    bare_wall, bare_median, bare_rss, _ = timed_process([BARE_SDL], 15)
    start_wall, start_median, _, _ = timed_process(headless + ["--seconds", "0.0167"], 15)
    row("cold start to the first frame, headless",
        f"{start_wall * 1e3:.1f} ms (median {start_median * 1e3:.1f})",
        f"bare SDL2 program {bare_wall * 1e3:.1f} ms (median {bare_median * 1e3:.1f})",
        f"{start_wall / bare_wall:.2f}x",
        "<= 15 ms and <= 1.5x", start_wall <= 0.015 and start_wall <= 1.5 * bare_wall)

    level_rss = {n: peak_rss(headless + ["--scene", f"Level{n}", "--seconds", "1"]) for n in LEVELS}
    play_wall, play_median, play_rss, transcript = timed_process(headless + ["--autoplay"], 9)
    match = re.search(r"summary: (\d+) frames, ([0-9.]+) s of game time", transcript)
    frames, game_seconds = int(match.group(1)), float(match.group(2))
    worst = max(level_rss, key=level_rss.get)
    row("peak RSS, one level loaded, headless", f"Level{worst} {level_rss[worst]:.1f} MB",
        f"bare SDL2 program {bare_rss:.1f} MB", f"{level_rss[worst] / bare_rss:.2f}x",
        "<= 25 MB", level_rss[worst] <= 25)
    row("peak RSS, whole play-through, headless", f"{play_rss:.1f} MB",
        f"bare SDL2 program {bare_rss:.1f} MB", f"{play_rss / bare_rss:.2f}x", "<= 40 MB",
        play_rss <= 40)

    game = run_benchmarks("bench_Game", "LevelLoadFrame|RenderLevel|EmptyWorldFrames")
    empty = next(v for k, v in game.items() if k.startswith("BM_EmptyWorldFrames"))
    speed = game_seconds / play_wall
    empty_speed = game_seconds / (empty["ns"] * 1e-9 * frames / 13596)
    row("full headless play-through, game s per wall s",
        f"{speed:,.0f}x ({game_seconds:.1f} s in {play_wall * 1e3:.0f} ms; median run "
        f"{play_median * 1e3:.0f} ms, {game_seconds / play_median:,.0f}x)",
        f"empty world {empty_speed:,.0f}x", f"{speed / empty_speed:.3f} of empty", ">= 5,000x",
        speed >= 5000)

    loads = {n: v["ns"] / 1e6 for k, v in game.items() for n in LEVELS
             if k == f"BM_LevelLoadFrame/{n}/manual_time"}
    worst = max(loads, key=loads.get)
    row("level load frame, headless", f"Level{worst} {loads[worst]:.1f} ms", "16.7 ms frame",
        f"{loads[worst] / 16.7:.2f}x", "<= 15 ms", loads[worst] <= 15)

    p99 = {n: v["p99_ms"] for k, v in game.items() for n in LEVELS
           if k == f"BM_RenderLevel/{n}/iterations:200/manual_time"}
    worst = max(p99, key=p99.get)
    row("software render 1080p, P99 of the busiest level", f"Level{worst} {p99[worst]:.1f} ms",
        "16.7 ms frame", f"{p99[worst] / 16.7:.2f}x", "<= 8 ms", p99[worst] <= 8)
    # The same frames drawn in full each time: what a frame that changes everywhere costs.
    full = {n: v["p99_ms"] for k, v in game.items() for n in LEVELS
            if k == f"BM_RenderLevelInFull/{n}/iterations:200/manual_time"}
    worst = max(full, key=full.get)
    row("software render 1080p, every pixel each frame, P99", f"Level{worst} {full[worst]:.1f} ms",
        "16.7 ms frame", f"{full[worst] / 16.7:.2f}x", "<= 8 ms", full[worst] <= 8)

    # The core figures are nanoseconds per item, so they are taken as CPU time: on a shared
    # machine a single-threaded loop's wall time also counts the time it waited for a core.
    # Repetitions are interleaved at random, so a figure and its baseline share the machine's
    # ups and downs rather than each getting a stretch of its own. Each figure is its fastest
    # repetition: other programs only ever add time (a core taken away, the shared cache
    # emptied), so under load a median moves with the load while the fastest run stays near
    # what the code costs, and it does so on both sides of a ratio alike.
    core = run_benchmarks("bench_Core", "RoutineResume|VirtualCallPerItem|BareVirtualLoop|"
                          "FrameWithUpdatingComponents|TimersDueEveryFrame|StaggeredTimers|"
                          "StartStop|FrameWithIdleObjects/0$",
                          ["--benchmark_enable_random_interleaving=true"], repetitions=12,
                          fastest=True)

    def cpu(name):
        b = core[name]
        return b["cpu_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]

    def items(name):
        """Items (resumes, starts) per iteration, as the benchmark counted them."""
        return core[name]["items_per_second"] * cpu(name) * 1e-9

    virtual = cpu("BM_VirtualCallPerItem") / 10000
    resume = cpu("BM_RoutineResume") / 10000
    row("one-frame routine resume", f"{resume:.2f} ns", f"virtual call {virtual:.2f} ns",
        f"{resume / virtual:.2f}x", "<= 3x", resume <= 3 * virtual)

    # A frame's own cost (an empty world's frame) is not the routines': take it off, or at
    # 100 routines it would be most of what is measured.
    empty_frame = cpu("BM_FrameWithIdleObjects/0")

    def per_routine(name, frames):
        spent = cpu(name) - (empty_frame if frames else 0)
        return max(spent, 0) / items(name)

    for kind, name, frames in [("timers due every frame", "TimersDueEveryFrame", True),
                               ("staggered timers", "StaggeredTimers", True),
                               ("start+stop", "StartStop", False)]:
        small = per_routine(f"BM_{name}/100", frames)
        large = per_routine(f"BM_{name}/100000", frames)
        row(f"per-routine cost, 100 -> 100,000 routines: {kind}",
            f"{large:.1f} ns at 100,000", f"{small:.1f} ns at 100",
            f"{large / small:.2f}x", "<= 1.2x", large / small <= 1.2)

    per_component = cpu("BM_FrameWithUpdatingComponents") / 10000
    mixed = cpu("BM_BareVirtualLoop") / 10000
    row("per active component per frame, four types", f"{per_component:.2f} ns",
        f"one-type virtual loop {virtual:.2f} ns (four-type {mixed:.2f} ns)",
        f"{per_component / virtual:.2f}x", "< 1x (faster than a virtual call)",
        per_component < virtual)

    widths = [max(len(str(r[i])) for r in rows + [HEADER]) for i in range(len(HEADER))]
    for r in [HEADER, tuple("-" * w for w in widths)] + rows:
        print("| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |")


HEADER = ("Figure", "Now", "Baseline (same run)", "Ratio", "Goal", "Met")

if __name__ == "__main__":
    main()
