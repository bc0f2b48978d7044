#!/usr/bin/env python3
"""The live window under load: the real program on a private Xvfb, driven with xdotool.

For each data set (generated once, cached in --data-dir):
  first frame   process start -> the first frame with the data on the screen (wall, the median of --runs launches), against
                `tarvex --render` of the same file without a display (process start -> PNG)
  drag          the right button held over the view and moved back and forth (the turn), until
                --frames frames have been drawn or --drag-cap seconds have passed: median and
                worst time between frames, from the frame lines of TARVEX_RENDER_TRACE
  settle        mouse up -> the last frame of the burst, which must be drawn at full detail
  menu          F5 (reload) starts a load; as soon as it has started, a click on the File menu
                "ファイル" -> the menu about to show
  peak memory   VmHWM of the process before it ends

It prints a table, writes the figures as JSON (--json) and screenshots of the window (before the
drag and during it) next to the JSON. The targets checked: >= 25 frames/s while turning, full
detail <= 0.5 s after the mouse stops, first frame <= headless + 0.3 s, menu <= 100 ms during a
load. The drag targets apply to the 1000 x 1000 grid and the 1 000 000-point cloud.

  python3 bench/live_window.py            # 250², 1000², 2000² grids, 1M-point cloud, 1M-triangle mesh
  python3 bench/live_window.py --quick    # 250² and 500² grids, 200 000 points and triangles
  python3 bench/live_window.py --cases grid1000,cloud1M --frames 60

Needs Xvfb, xdotool and imagemagick's import (Debian: xvfb xdotool imagemagick), and a build:
cmake --build build --target tarvex.
"""
import argparse
import json
import math
import os
import random
import re
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

SEED = 20261213
TARGET_FPS = 25.0
TARGET_SETTLE_S = 0.5
TARGET_FIRST_FRAME_OVER_HEADLESS_S = 0.3
TARGET_MENU_MS = 100.0
DRAG_TARGET_CASES = ("grid1000", "cloud1M")

FULL_CASES = ["grid250", "grid1000", "grid2000", "cloud1M", "mesh1M"]
QUICK_CASES = ["grid250", "grid500", "cloud200k", "mesh200k"]


# ---- data -------------------------------------------------------------------------------------

def count_of(name):
    m = re.fullmatch(r"(grid|cloud|mesh)(\d+)([kM]?)", name)
    if not m:
        raise SystemExit("unknown case %r (gridN, cloudN[k|M], meshN[k|M])" % name)
    n = int(m.group(2)) * {"": 1, "k": 1000, "M": 1000000}[m.group(3)]
    return m.group(1), n


def write_cloud_ply(path, n):
    """n points on a wavy shell with noise, coloured by height: binary PLY, vertices only."""
    rng = random.Random(SEED + n)
    rec = struct.Struct("<3f3B")
    out = bytearray()
    for _ in range(n):
        u = rng.uniform(0, 2 * math.pi)
        v = math.acos(rng.uniform(-1, 1))
        r = 1.0 + 0.15 * math.sin(5 * u) * math.sin(4 * v) + rng.gauss(0, 0.01)
        x, y, z = r * math.sin(v) * math.cos(u), r * math.sin(v) * math.sin(u), r * math.cos(v)
        t = (z + 1.2) / 2.4
        out += rec.pack(x, y, z, int(255 * min(max(t, 0), 1)), 64, int(255 * (1 - min(max(t, 0), 1))))
    header = ("ply\nformat binary_little_endian 1.0\ncomment live window benchmark cloud\n"
              "element vertex %d\nproperty float x\nproperty float y\nproperty float z\n"
              "property uchar red\nproperty uchar green\nproperty uchar blue\nend_header\n" % n)
    with open(path, "wb") as f:
        f.write(header.encode())
        f.write(out)


def data_file(case, data_dir):
    kind, n = count_of(case)
    os.makedirs(data_dir, exist_ok=True)
    ext = {"grid": ".csv", "cloud": ".ply", "mesh": ".stl"}[kind]
    path = os.path.join(data_dir, case + ext)
    if os.path.exists(path) and os.path.getsize(path) > 0:
        return path
    print("generating %s ..." % path, flush=True)
    tmp = path + ".part" + ext
    if kind == "grid":
        subprocess.run([sys.executable, os.path.join(HERE, "render_gen.py"), str(n), tmp], check=True)
    elif kind == "cloud":
        write_cloud_ply(tmp, n)
    else:
        import mesh_gen
        mesh_gen.sphere_stl(tmp, n, SEED)
    os.replace(tmp, path)
    return path


# ---- processes --------------------------------------------------------------------------------

def run_headless(tarvex, data, out_png, env):
    """Wall seconds and peak MiB of `tarvex --render OUT DATA` without a display."""
    e = dict(env)
    e.pop("DISPLAY", None)
    e.pop("WAYLAND_DISPLAY", None)
    t0 = time.monotonic()
    p = subprocess.Popen([tarvex, "--render", out_png, data], env=e, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE)
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.monotonic() - t0
    p.returncode = os.waitstatus_to_exitcode(status)
    err = p.stderr.read().decode(errors="replace")
    p.stderr.close()
    if p.returncode != 0:
        raise RuntimeError("headless picture failed (%d): %s" % (p.returncode, err.strip()[-300:]))
    return wall, usage.ru_maxrss / 1024.0


class Xvfb:
    def __init__(self, display):
        self.display = display
        self.proc = None

    def __enter__(self):
        if os.path.exists("/tmp/.X11-unix/X%d" % self.display) or os.path.exists("/tmp/.X%d-lock" % self.display):
            raise SystemExit("display :%d is in use; pass --display N" % self.display)
        self.proc = subprocess.Popen(["Xvfb", ":%d" % self.display, "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % self.display):
                return self
            if self.proc.poll() is not None:
                raise SystemExit("Xvfb :%d did not start" % self.display)
            time.sleep(0.05)
        raise SystemExit("Xvfb :%d did not start" % self.display)

    def __exit__(self, *exc):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()


FRAME_RE = re.compile(r"tarvex trace: frame (\d+) (\S+) lists ([\d.]+) ms\s+draw ([\d.]+) ms\s+wall \+?(-?[\d.]+) ms")
STAGE_RE = re.compile(r"tarvex trace: (.+?)\s+cpu\s+([\d.]+) ms\s+wall\s+\+?(-?[\d.]+) ms")
MENU_RE = re.compile(r"tarvex trace: menu (.+) shown\s+wall \+?(-?[\d.]+) ms")


class Window:
    """The program with the trace on; every trace line is kept with the time it arrived."""

    def __init__(self, tarvex, data, env):
        self.lines = []  # (arrival, kind, fields)
        self.cond = threading.Condition()
        self.other = []
        self.t0 = time.monotonic()
        self.proc = subprocess.Popen([tarvex, data], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for raw in self.proc.stderr:
            now = time.monotonic()
            line = raw.decode(errors="replace").rstrip("\n")
            m = FRAME_RE.match(line)
            if m:
                item = (now, "frame", {"n": int(m.group(1)), "detail": m.group(2), "lists_ms": float(m.group(3)),
                                       "draw_ms": float(m.group(4)), "wall_ms": float(m.group(5))})
            elif MENU_RE.match(line):
                m = MENU_RE.match(line)
                item = (now, "menu", {"title": m.group(1), "wall_ms": float(m.group(2))})
            elif STAGE_RE.match(line):
                m = STAGE_RE.match(line)
                item = (now, "stage", {"stage": m.group(1), "cpu_ms": float(m.group(2)), "wall_ms": float(m.group(3))})
            else:
                self.other.append(line)
                continue
            with self.cond:
                self.lines.append(item)
                self.cond.notify_all()
        with self.cond:
            self.cond.notify_all()

    def wait_for(self, pred, start_index=0, timeout=60.0):
        """The first line at or after start_index that pred accepts, or None at the timeout."""
        end = time.monotonic() + timeout
        i = start_index
        with self.cond:
            while True:
                while i < len(self.lines):
                    if pred(self.lines[i]):
                        return self.lines[i]
                    i += 1
                left = end - time.monotonic()
                if left <= 0 or self.proc.poll() is not None:
                    return None
                self.cond.wait(left)

    def wait_quiet(self, quiet=1.0, timeout=120.0):
        """Waits until no frame has arrived for `quiet` seconds."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            with self.cond:
                frames = [l for l in self.lines if l[1] == "frame"]
            last = frames[-1][0] if frames else self.t0
            if time.monotonic() - last >= quiet:
                return True
            time.sleep(0.05)
        return False

    def mark(self):
        with self.cond:
            return len(self.lines)

    def since(self, index, kind=None):
        with self.cond:
            return [l for l in self.lines[index:] if kind is None or l[1] == kind]

    def peak_mib(self):
        try:
            with open("/proc/%d/status" % self.proc.pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1]) / 1024.0
        except OSError:
            pass
        return None

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.reader.join(5)


def xdo(env, *args):
    subprocess.run(["xdotool", *map(str, args)], env=env, check=True, stdout=subprocess.DEVNULL)


def window_rect(env, pid):
    """x, y, w, h of the program's largest visible window (the main window), or None."""
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                       capture_output=True, text=True)
    best = None
    for wid in r.stdout.split():
        g = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=env, capture_output=True, text=True)
        v = dict(l.split("=", 1) for l in g.stdout.split() if "=" in l)
        try:
            rect = (int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"]))
        except (KeyError, ValueError):
            continue
        if best is None or rect[2] * rect[3] > best[2] * best[3]:
            best = rect
    return best


def screenshot(env, path):
    subprocess.run(["import", "-window", "root", path], env=env, check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# ---- one case ---------------------------------------------------------------------------------

def measure(case, data, args, xenv, shots_dir):
    res = {"case": case, "file": data, "bytes": os.path.getsize(data)}
    print("== %s (%s, %.1f MB)" % (case, os.path.basename(data), res["bytes"] / 1e6), flush=True)

    headless_png = os.path.join(tempfile.gettempdir(), "tarvex-live-%s.png" % case)
    walls = []
    for _ in range(args.runs):
        wall, peak = run_headless(args.tarvex, data, headless_png, xenv)
        walls.append(wall)
    res["headless_s"] = statistics.median(walls)
    res["headless_runs_s"] = walls
    res["headless_peak_mib"] = peak
    print("   headless picture %.2f s, %.0f MiB" % (res["headless_s"], peak), flush=True)

    # The first frame is timed over as many launches as headless pictures (median); the last
    # launch goes on to the drag and the menu.
    firsts = []
    for _ in range(args.runs - 1):
        w = Window(args.tarvex, data, xenv)
        try:
            first = w.wait_for(lambda l: l[1] == "stage" and l[2]["stage"] == "first frame", timeout=args.timeout)
            if first is not None:
                firsts.append(first[0] - w.t0)
        finally:
            w.close()

    w = Window(args.tarvex, data, xenv)
    try:
        first = w.wait_for(lambda l: l[1] == "stage" and l[2]["stage"] == "first frame", timeout=args.timeout)
        if first is None:
            raise RuntimeError("no first frame within %.0f s; stderr: %s" % (args.timeout, " | ".join(w.other[-5:])))
        firsts.append(first[0] - w.t0)
        res["first_frame_s"] = statistics.median(firsts)
        res["first_frame_runs_s"] = firsts
        res["first_frame_trace_ms"] = first[2]["wall_ms"]
        stages = {l[2]["stage"]: l[2]["wall_ms"] for l in w.since(0, "stage")}
        res["load_stages_ms"] = stages
        print("   first frame %.2f s after launch (trace: %s)" % (
            res["first_frame_s"], ", ".join("%s %+.0f" % kv for kv in stages.items())), flush=True)
        w.wait_quiet(0.8, args.timeout)

        rect = window_rect(xenv, w.proc.pid) or (0, 0, 775, 560)
        res["window"] = rect
        cx, cy = rect[0] + rect[2] // 2, rect[1] + rect[3] // 2
        shot0 = os.path.join(shots_dir, "%s-before.png" % case)
        screenshot(xenv, shot0)
        w.wait_quiet(0.5, 30)

        # The drag: right button (turn) held, back and forth across the view's middle.
        xdo(xenv, "mousemove", cx, cy)
        time.sleep(0.2)
        w.wait_quiet(0.3, 30)
        start = w.mark()
        xdo(xenv, "mousedown", 3)
        t_down = time.monotonic()
        x, step, amp = cx, 4, min(160, rect[2] // 4)
        moves = 0
        while True:
            x += step
            if abs(x - cx) >= amp:
                step = -step
            xdo(xenv, "mousemove", x, cy + (moves % 40) // 20 * 2)
            moves += 1
            time.sleep(args.move_interval)
            frames = w.since(start, "frame")
            if len(frames) >= args.frames + 1 or time.monotonic() - t_down > args.drag_cap:
                break
        counted = w.since(start, "frame")
        shot1 = os.path.join(shots_dir, "%s-drag.png" % case)
        screenshot(xenv, shot1)
        after_shot = w.mark()
        xdo(xenv, "mouseup", 3)
        t_up = time.monotonic()
        w.wait_quiet(1.5, args.timeout)
        settled = w.since(after_shot, "frame")
        res["drag_moves"] = moves
        res["drag_s"] = t_up - t_down
        # Intervals between frames shown while the button was down; the first frame's interval
        # counts from the one before the drag started, so it is left out.
        times = [f[2]["wall_ms"] for f in counted]
        gaps = [b - a for a, b in zip(times, times[1:])]
        res["drag_frames"] = len(counted)
        res["drag_details"] = sorted({f[2]["detail"] for f in counted})
        if gaps:
            res["frame_median_ms"] = statistics.median(gaps)
            res["frame_worst_ms"] = max(gaps)
            res["fps"] = 1000.0 / res["frame_median_ms"]
            res["draw_median_ms"] = statistics.median(f[2]["draw_ms"] for f in counted)
        if settled:
            last = settled[-1]
            res["settle_s"] = last[0] - t_up
            res["settle_detail"] = last[2]["detail"]
            res["settle_frames"] = len(settled)
        else:
            # Nothing more was drawn after the mouse went up: the last drag frame is the picture.
            res["settle_s"] = 0.0
            res["settle_detail"] = counted[-1][2]["detail"] if counted else None
            res["settle_frames"] = 0
        print("   drag %d frames in %.1f s (%d moves): median %.0f ms (%.1f frames/s), worst %.0f ms; "
              "settled %.2f s after mouse up (%s)" % (
                  res["drag_frames"], res["drag_s"], moves, res.get("frame_median_ms", float("nan")),
                  res.get("fps", float("nan")), res.get("frame_worst_ms", float("nan")), res["settle_s"],
                  res["settle_detail"]), flush=True)

        # A load, then the menu: click the status bar (keyboard focus without a window
        # manager), F5, and the File menu as soon as the load has started.
        xdo(xenv, "mousemove", cx, rect[1] + rect[3] - 8)
        xdo(xenv, "click", 1)
        time.sleep(0.2)
        before = w.mark()
        xdo(xenv, "key", "F5")
        t_f5 = time.monotonic()
        started = w.wait_for(lambda l: l[1] == "stage" and l[2]["stage"] == "load start", before, 10)
        if started is None:
            res["menu_ms"] = None
            res["menu_note"] = "F5 started no load"
        else:
            xdo(xenv, "mousemove", rect[0] + 40, rect[1] + 8)
            t_click = time.monotonic()
            xdo(xenv, "click", 1)
            shown = w.wait_for(lambda l: l[1] == "menu", before, args.timeout)
            done = w.wait_for(lambda l: l[1] == "stage" and l[2]["stage"] == "first frame", before, args.timeout)
            res["menu_ms"] = (shown[0] - t_click) * 1000 if shown else None
            res["reload_s"] = (done[0] - t_f5) if done else None
            res["menu_during_load"] = bool(shown and done and shown[0] < done[0])
            w.wait_quiet(0.5, args.timeout)
            xdo(xenv, "key", "Escape")
        print("   menu %s after the click during a load (reload to first frame %s)" % (
            "%.0f ms" % res["menu_ms"] if res.get("menu_ms") is not None else "n/a",
            "%.2f s" % res["reload_s"] if res.get("reload_s") is not None else "n/a"), flush=True)
        res["peak_mib"] = w.peak_mib()
        res["screenshots"] = [shot0, shot1]
    finally:
        w.close()
    return res


def verdicts(r):
    out = {}
    if "first_frame_s" in r:
        out["first_frame"] = r["first_frame_s"] <= r["headless_s"] + TARGET_FIRST_FRAME_OVER_HEADLESS_S
    if r.get("menu_ms") is not None:
        out["menu"] = r["menu_ms"] <= TARGET_MENU_MS
    if r["case"] in DRAG_TARGET_CASES:
        if "fps" in r:
            out["fps"] = r["fps"] >= TARGET_FPS
        out["settle"] = r.get("settle_s", 1e9) <= TARGET_SETTLE_S and r.get("settle_detail") == "full"
    return out


def fmt(v, spec, none="—"):
    return none if v is None else spec % v


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--quick", action="store_true", help="smaller data sets and 30 frames, for checks")
    ap.add_argument("--cases", help="comma-separated: gridN, cloudN[k|M], meshN[k|M]")
    ap.add_argument("--tarvex", default=os.path.join(ROOT, "build", "tarvex"))
    ap.add_argument("--display", type=int, help="X display number for the private Xvfb (default: the first free from 83)")
    ap.add_argument("--data-dir", default=os.path.join(tempfile.gettempdir(), "tarvex-live-bench"))
    ap.add_argument("--json", default=os.path.join(ROOT, "build", "live_window.json"))
    ap.add_argument("--frames", type=int, help="frames to draw during the drag (default 60, quick 30)")
    ap.add_argument("--drag-cap", type=float, default=40.0, help="longest drag in seconds (slow data draws fewer frames)")
    ap.add_argument("--move-interval", type=float, default=0.015, help="seconds between pointer moves")
    ap.add_argument("--runs", type=int, default=1, help="headless pictures and window launches per case (the first frame's median)")
    ap.add_argument("--timeout", type=float, default=180.0)
    args = ap.parse_args()
    if args.frames is None:
        args.frames = 30 if args.quick else 60
    cases = args.cases.split(",") if args.cases else (QUICK_CASES if args.quick else FULL_CASES)
    for tool in ("Xvfb", "xdotool", "import"):
        if not shutil.which(tool):
            raise SystemExit("needs %s (Debian: xvfb xdotool imagemagick)" % tool)
    if not os.access(args.tarvex, os.X_OK):
        raise SystemExit("no %s; build it first (cmake --build build --target tarvex)" % args.tarvex)

    if args.display is None:
        args.display = next(n for n in range(83, 200) if not os.path.exists("/tmp/.X11-unix/X%d" % n)
                            and not os.path.exists("/tmp/.X%d-lock" % n))
    files = {c: data_file(c, args.data_dir) for c in cases}
    out_dir = os.path.dirname(os.path.abspath(args.json))
    shots_dir = os.path.join(out_dir, "live_window")
    os.makedirs(shots_dir, exist_ok=True)
    cfg = tempfile.mkdtemp(prefix="tarvex-live-")
    env = dict(os.environ, DISPLAY=":%d" % args.display, TARVEX_RENDER_TRACE="1", XDG_CONFIG_HOME=cfg,
               TARVEX_INI=os.path.join(cfg, "tarvex.ini"), XDG_RUNTIME_DIR=cfg)
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("TARVEX_SCREENSHOT", None)
    machine = {"cores": os.cpu_count(), "load_before": open("/proc/loadavg").read().split()[:3]}
    results = []
    t_all = time.monotonic()
    with Xvfb(args.display):
        try:
            r = subprocess.run(["glxinfo", "-B"], env=env, capture_output=True, text=True, timeout=20)
            m = re.search(r"OpenGL renderer string: (.*)", r.stdout)
            machine["renderer"] = m.group(1) if m else None
        except (OSError, subprocess.TimeoutExpired):
            machine["renderer"] = None
        for c in cases:
            try:
                res = measure(c, files[c], args, env, shots_dir)
            except (RuntimeError, subprocess.CalledProcessError) as e:
                print("   FAILED: %s" % e, flush=True)
                res = {"case": c, "file": files[c], "error": str(e)}
            else:
                res["meets"] = verdicts(res)
            results.append(res)
    shutil.rmtree(cfg, ignore_errors=True)
    machine["load_after"] = open("/proc/loadavg").read().split()[:3]
    machine["total_s"] = time.monotonic() - t_all

    print()
    print("%d cores, %s, load %s -> %s, %.0f s in all" % (
        machine["cores"], machine.get("renderer") or "renderer unknown", " ".join(machine["load_before"]),
        " ".join(machine["load_after"]), machine["total_s"]))
    head = ("case", "first frame", "headless", "drag frames", "median", "frames/s", "worst", "settle", "menu", "peak")
    print("%-10s %11s %9s %11s %8s %8s %8s %8s %9s %9s" % head)
    for r in results:
        if "error" in r:
            print("%-10s failed: %s" % (r["case"], r["error"][:100]))
            continue
        print("%-10s %9.2f s %7.2f s %11d %5s ms %8s %5s ms %6.2f s %9s %5.0f MiB" % (
            r["case"], r["first_frame_s"], r["headless_s"], r["drag_frames"], fmt(r.get("frame_median_ms"), "%.0f"),
            fmt(r.get("fps"), "%.1f"), fmt(r.get("frame_worst_ms"), "%.0f"), r["settle_s"],
            fmt(r.get("menu_ms"), "%.0f ms") + ("" if r.get("menu_during_load") else "*"), r["peak_mib"] or 0))
    print("* the menu appeared only after the load had ended (or no load was started)")
    print("targets: >= %.0f frames/s and full detail <= %.1f s after the drag (%s); first frame <= headless + %.1f s; "
          "menu <= %.0f ms during a load" % (TARGET_FPS, TARGET_SETTLE_S, ", ".join(DRAG_TARGET_CASES),
                                             TARGET_FIRST_FRAME_OVER_HEADLESS_S, TARGET_MENU_MS))
    for r in results:
        if r.get("meets"):
            print("  %-10s %s" % (r["case"], "  ".join("%s %s" % (k, "met" if v else "MISSED") for k, v in r["meets"].items())))
    with open(args.json, "w") as f:
        json.dump({"machine": machine, "command": " ".join([os.path.basename(sys.argv[0])] + sys.argv[1:]),
                   "targets": {"fps": TARGET_FPS, "settle_s": TARGET_SETTLE_S,
                               "first_frame_over_headless_s": TARGET_FIRST_FRAME_OVER_HEADLESS_S,
                               "menu_ms": TARGET_MENU_MS, "drag_cases": list(DRAG_TARGET_CASES)},
                   "results": results}, f, indent=1, ensure_ascii=False)
    print("figures in %s, screenshots in %s" % (args.json, shots_dir))
    return 1 if any("error" in r for r in results) else 0


if __name__ == "__main__":
    sys.exit(main())
