#!/usr/bin/python3
"""Hostile and huge inputs against the whole program, with time and memory bounds.

Each row of CASES makes its input in a fresh temporary folder, runs `tarvex` on it under
/usr/bin/time with an address-space cap (prlimit --as) and a timeout, and fails when the exit
code, the wall time, the peak resident memory or the row's own check breaks its bound. The
bounds are generous (these machines are shared and slow); what they catch is a fault that costs
seconds and gigabytes where milliseconds and megabytes are due, or a run that hangs.

  /usr/bin/python3 bench/hostile_inputs.py [--tarvex build/tarvex] [--only NAME[,NAME...]]
                                           [--big-mb 64] [--list]

--big-mb sets the size of the files of endless lines (CI uses the default; the figures in
docs/ROBUSTNESS.md also give 500).
"""
import argparse
import os
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import zlib

# Address-space cap for every run: above any bound below, far below the machine's memory.
ADDRESS_CAP = 6 << 30
SMALL_CSV = "FormatType,3\nhostile\nx,y,z,v\n0,0,0,0\n1,0,1,1\n0,1,2,2\n1,1,3,3\n"


def write(path, data):
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())
    return path


def csv_with_settings(folder, settings):
    """A small graph data file whose settings block holds the given lines."""
    return write(os.path.join(folder, "data.csv"), SMALL_CSV + "\n" + settings.strip() + "\n")


def png_bomb(path, side):
    """A side x side RGB PNG of one colour: under a megabyte on disk, side * side * 4 bytes decoded."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    row = b"\0" + b"\x40\x80\xc0" * side
    squeeze = zlib.compressobj(9)
    idat = b"".join(squeeze.compress(row) for _ in range(side)) + squeeze.flush()
    header = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    return write(path, b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", idat) + chunk(b"IEND", b""))


def endless_line(path, prefix, unit, total_bytes, suffix=b""):
    """prefix, then unit repeated to total_bytes, then suffix, written in pieces."""
    piece = unit * max(1, (1 << 20) // len(unit))
    with open(path, "wb") as f:
        f.write(prefix)
        written = len(prefix)
        while written < total_bytes:
            f.write(piece)
            written += len(piece)
        f.write(suffix)
    return path


def batch_file(folder, **keys):
    lines = ["[CommandLine]"] + ["%s=%s" % kv for kv in keys.items()]
    return write(os.path.join(folder, "job.txt"), "\n".join(lines) + "\n")


# ---- the rows -------------------------------------------------------------------------------
# Each setup(folder, args) returns (argv after the program, check) where check(folder, result)
# returns an error text or None; a third item, a dict, may add "prlimit" options for the run, a
# "wrap" command before the program (xvfb-run), "env" variables, and a "cleanup" to call before
# the folder goes (an unmount).
# A row: name, setup, allowed exit codes, seconds, MiB.

def no_check(folder, result):
    return None


def stderr_has(text):
    return lambda folder, result: None if text in result["stderr"] else "stderr lacks %r" % text


def file_exists(name):
    return lambda folder, result: None if os.path.exists(os.path.join(folder, name)) else name + " not written"


def huge_font(section, key):
    def setup(folder, args):
        body = "[%s]\nDrawFlg=1\n%s=2147483647\n" % (section, key)
        if section == "TitleDraw":
            body += "Title=A title that asks for a canvas of exabytes\n"
        return ["--render", "out.png", csv_with_settings(folder, body)], file_exists("out.png")
    return setup


def title_font_of_the_issue(folder, args):
    # The 231-byte file of the report: a title font size whose canvas product passes 2^63.
    data = csv_with_settings(folder, "[TitleDraw]\nDrawFlg=1\nTitle=Temperature over the whole plane\n"
                             "FontSize=256415958\n")
    return ["--render", "out.png", data], file_exists("out.png")


def bubble_subdiv(folder, args):
    data = csv_with_settings(folder, "[GraphPoint]\nPointType=3\nBubbleSubdivNumber=2147483647\n")
    return ["--render", "out.png", data], file_exists("out.png")


def window_size(folder, args):
    data = csv_with_settings(folder, "[Window]\nWindowSize=100000000 1\n")
    return ["--render", "out.png", data], stderr_has("larger than")


def window_size_budget(folder, args):
    data = csv_with_settings(folder, "[Window]\nWindowSize=16384 16384\n")
    return ["--render", "out.png", data], stderr_has("limit")


def info_device(folder, args):
    return ["--info", "/dev/zero"], no_check


def info_fifo(folder, args):
    fifo = os.path.join(folder, "data.csv")
    os.mkfifo(fifo)
    return ["--info", fifo], no_check


def settings_fifo(folder, args):
    data = write(os.path.join(folder, "data.csv"), SMALL_CSV)
    fifo = os.path.join(folder, "look.txt")
    os.mkfifo(fifo)
    return ["--render", "out.png", "--settings", fifo, data], stderr_has("cannot read setting file")


def batch_fifo(key, name):
    def setup(folder, args):
        write(os.path.join(folder, "data.csv"), SMALL_CSV)
        os.mkfifo(os.path.join(folder, name))
        keys = {"GraphFileName": "data.csv", "OutputImageFileName": "out.png"}
        keys[key] = name
        return ["--headless", batch_file(folder, **keys)], no_check
    return setup


def batch_long_path(folder, args):
    # A path of about 1000 bytes (four folders of 240 bytes): legal, and twice the old line limit.
    deep = folder
    for i in range(4):
        deep = os.path.join(deep, chr(ord("a") + i) * 240)
    os.makedirs(deep)
    data = write(os.path.join(deep, "data.csv"), SMALL_CSV)
    job = batch_file(folder, GraphFileName=data, OutputImageFileName=os.path.join(folder, "out.png"))
    return ["--headless", job], file_exists("out.png")


def batch_too_long_line(folder, args):
    job = batch_file(folder, GraphFileName="/" + "x" * 5000 + ".csv", OutputImageFileName="out.png")
    return ["--headless", job], stderr_has("not read")


def save_long_name(folder, args):
    data = write(os.path.join(folder, "data.csv"), SMALL_CSV)
    return ["--save-data", os.path.join(folder, "n" * 246 + ".csv"), data], file_exists("n" * 246 + ".csv")


def png_background(folder, args):
    png_bomb(os.path.join(folder, "bomb.png"), 16384)
    data = csv_with_settings(folder, "[BackImageDraw]\nDrawFlg=1\nFileName=bomb.png\n")
    return ["--render", "out.png", data], file_exists("out.png")


def png_plane(folder, args):
    png_bomb(os.path.join(folder, "bomb.png"), 16384)
    data = csv_with_settings(folder, "[ScalePlaneDrawXY]\nPlaneType=2\nImageFileName=bomb.png\n")
    return ["--render", "out.png", data], file_exists("out.png")


def png_batch_background(folder, args):
    png_bomb(os.path.join(folder, "bomb.png"), 16384)
    write(os.path.join(folder, "data.csv"), SMALL_CSV)
    job = batch_file(folder, GraphFileName="data.csv", BackGroundImageFileName="bomb.png", OutputImageFileName="out.png")
    return ["--headless", job], file_exists("out.png")


def png_beyond_shrinking(folder, args):
    # Declares 40000 x 40000 (6.4 GB decoded, more than a shrunk read may go through): refused
    # from its header, before a byte of pixels is inflated.
    path = os.path.join(folder, "bomb.png")
    body = struct.pack(">IIBBBBB", 40000, 40000, 8, 2, 0, 0, 0)
    chunk = struct.pack(">I", len(body)) + b"IHDR" + body + struct.pack(">I", zlib.crc32(b"IHDR" + body))
    row = b"\0" + b"\0" * 120000
    squeeze = zlib.compressobj(9)
    idat = b"".join(squeeze.compress(row) for _ in range(2000)) + squeeze.flush()
    write(path, b"\x89PNG\r\n\x1a\n" + chunk + struct.pack(">I", len(idat)) + b"IDAT" + idat +
          struct.pack(">I", zlib.crc32(b"IDAT" + idat)))
    write(os.path.join(folder, "data.csv"), SMALL_CSV)
    job = batch_file(folder, GraphFileName="data.csv", BackGroundImageFileName="bomb.png", OutputImageFileName="out.png")
    return ["--headless", job], stderr_has("cannot read background picture")


def csv_x_line(folder, args):
    path = endless_line(os.path.join(folder, "x.csv"), b"FormatType,1\nx line only\n\n,", b"1,", args.big_mb << 20)
    return ["--info", path], no_check


def csv_first_line(folder, args):
    # Numbers only: a bare matrix of one row, so every number is a point the data set holds.
    path = endless_line(os.path.join(folder, "row.csv"), b"", b"7,", args.big_mb << 20, b"7\n")
    return ["--info", path], no_check


def ply_first_line(folder, args):
    path = endless_line(os.path.join(folder, "long.ply"), b"ply", b" 1", args.big_mb << 20, b"\nend_header\n")
    return ["--info", path], no_check


def ply_header_line(folder, args):
    path = endless_line(os.path.join(folder, "long.ply"), b"ply\nformat ascii 1.0\nelement vertex ", b"9",
                        args.big_mb << 20, b"\nend_header\n")
    return ["--info", path], no_check


def ply_body_line(folder, args):
    # One vertex of three properties followed by millions of words on its line.
    path = endless_line(os.path.join(folder, "body.ply"),
                        b"ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\n"
                        b"property float z\nend_header\n", b"1 ", args.big_mb << 20, b"\n")
    return ["--info", path], no_check


def stl_long_line(folder, args):
    path = endless_line(os.path.join(folder, "long.stl"), b"solid x\nfacet normal ", b"1 ", args.big_mb << 20, b"\n")
    return ["--info", path], no_check


def dxf_long_line(folder, args):
    path = endless_line(os.path.join(folder, "long.dxf"), b"0\n", b"A", args.big_mb << 20, b"\n0\nEOF\n")
    return ["--info", path], no_check


def picture_fifo(folder, args):
    data = write(os.path.join(folder, "data.csv"), SMALL_CSV)
    os.mkfifo(os.path.join(folder, "out.png"))

    def check(folder, result):
        if not stat.S_ISFIFO(os.lstat(os.path.join(folder, "out.png")).st_mode):
            return "out.png is no FIFO any more"
        return None if "FIFO" in result["stderr"] else "stderr does not say why"
    return ["--render", "out.png", data], check


def full_disk(folder, free):
    """A 2 MiB tmpfs at folder/disk with `free` bytes left where it can be mounted (root), else
    the stand-in: a file-size limit of `free` bytes on the run. Returns (disk, extra)."""
    disk = os.path.join(folder, "disk")
    os.mkdir(disk)
    mounted = os.geteuid() == 0 and subprocess.call(
        ["mount", "-t", "tmpfs", "-o", "size=2m", "tarvex-hostile", disk],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) == 0
    if not mounted:
        return disk, {"prlimit": ["--fsize=%d" % free]}
    vfs = os.statvfs(disk)
    with open(os.path.join(disk, "filler"), "wb") as f:
        f.write(b"f" * (vfs.f_bavail * vfs.f_frsize - free))
    return disk, {"cleanup": lambda: subprocess.call(["umount", "-l", disk])}


def picture_full_disk(extension):
    def setup(folder, args):
        data = write(os.path.join(folder, "data.csv"), SMALL_CSV)
        disk, extra = full_disk(folder, 4096)
        out = write(os.path.join(disk, "out." + extension), b"old picture")

        def check(folder, result):
            with open(out, "rb") as f:
                if f.read() != b"old picture":
                    return "the old picture was lost"
            if [n for n in os.listdir(disk) if n.startswith(".tarvex-save-")]:
                return "a temporary was left"
            return None if "cannot write picture" in result["stderr"] else "stderr does not say so"
        # At 800 x 600 every format's file is larger than the 4 KiB left.
        return ["--render", out, "--size", "800x600", data], check, extra
    return setup


def job_line_break(folder, args):
    # The window's "ジョブとして保存" on data in a folder whose name holds a line break and a
    # command line of its own: run as the desktop under Xvfb, saving the job once the view is up.
    inner = os.path.join(folder, "a\nOutputImageFileName=" + os.path.join(folder, "pwned.png"))
    os.makedirs(inner)
    data = write(os.path.join(inner, "data.csv"), SMALL_CSV)
    env = {"TARVEX_SCREENSHOT": os.path.join(folder, "shot.png"), "TARVEX_SAVE_JOB": os.path.join(folder, "job.txt"),
           "TARVEX_INI": os.path.join(folder, "tarvex.ini"), "XDG_CONFIG_HOME": folder}

    def check(folder, result):
        for name in ("job.txt", "job-settings.txt", "pwned.png"):
            if os.path.exists(os.path.join(folder, name)):
                return name + " was written"
        return None if "line break" in result["stderr"] else "stderr does not say why"
    return [data], check, {"wrap": ["xvfb-run", "-a"], "env": env}


def paste_200mb(folder, args):
    # Ctrl+V of one line of 200 MB of tab-separated numbers (a matrix row of 30 million points)
    # that another program (xclip) holds on the clipboard, in the window under Xvfb; the paste is
    # read off the window's thread. (Before, it ended the program with std::bad_alloc.)
    text = os.path.join(folder, "clipboard.txt")
    unit = "".join("%d.%03d\t" % (k % 10, k * 37 % 1000) for k in range(40960)).encode()
    with open(text, "wb") as f:
        for _ in range(max(1, (200 << 20) // len(unit))):
            f.write(unit)
        f.write(b"9.5\n")
    env = {"TARVEX_SCREENSHOT": os.path.join(folder, "shot.png"), "TARVEX_PASTE": "1",
           "TARVEX_INI": os.path.join(folder, "tarvex.ini"), "XDG_CONFIG_HOME": folder}
    serve = 'xclip -selection clipboard -i < "$0" && exec "$@"'

    def check(folder, result):
        return None if "pasted" in result["stdout"] else "nothing was pasted"
    return [], check, {"wrap": ["xvfb-run", "-a", "sh", "-c", serve, text], "env": env}


CASES = [
    # name, setup, exit codes, seconds, MiB
    ("title-font-of-the-issue", title_font_of_the_issue, {0}, 20, 700),
    ("title-font-int-max", huge_font("TitleDraw", "FontSize"), {0}, 20, 700),
    ("axis-font-int-max", huge_font("AxisDraw", "FontSize"), {0}, 20, 700),
    ("legend-font-int-max", huge_font("ContourDraw", "ValueFontSize"), {0}, 20, 700),
    ("scale-font-int-max", huge_font("ScaleDraw", "ValueFontSize"), {0}, 20, 700),
    ("bubble-subdiv-int-max", bubble_subdiv, {0}, 20, 700),
    ("window-size-1e8-by-1", window_size, {1}, 10, 400),
    ("window-size-16384-square", window_size_budget, {1}, 10, 400),
    ("info-dev-zero", info_device, {1}, 5, 200),
    ("info-fifo", info_fifo, {1}, 5, 200),
    ("settings-fifo", settings_fifo, {1}, 10, 400),
    ("batch-graph-fifo", batch_fifo("GraphFileName", "pipe.csv"), {1}, 10, 400),
    ("batch-settings-fifo", batch_fifo("SettingFileName", "pipe.txt"), {1}, 10, 400),
    ("batch-picture-fifo", batch_fifo("BackGroundImageFileName", "pipe.png"), {1}, 10, 400),
    ("batch-path-1000-bytes", batch_long_path, {0}, 20, 700),
    ("batch-line-5000-bytes", batch_too_long_line, {1}, 10, 400),
    ("save-name-250-bytes", save_long_name, {0}, 10, 400),
    ("png-16384-background", png_background, {0}, 20, 700),
    ("png-16384-plane", png_plane, {0}, 20, 700),
    ("png-16384-batch-background", png_batch_background, {0}, 20, 700),
    ("png-40000-batch-background", png_beyond_shrinking, {1}, 10, 400),
    ("csv-x-line-only", csv_x_line, {1}, 30, None),
    ("csv-first-line-numbers", csv_first_line, {0, 1}, 60, None),
    ("ply-first-line", ply_first_line, {1}, 10, None),
    ("ply-header-line", ply_header_line, {1}, 20, None),
    ("ply-body-line", ply_body_line, {0, 1}, 20, None),
    ("stl-long-line", stl_long_line, {1}, 20, None),
    ("dxf-long-line", dxf_long_line, {1}, 20, None),
    ("picture-save-fifo", picture_fifo, {1}, 10, 400),
    ("job-line-break-in-path", job_line_break, {1}, 30, 600),
    ("paste-200-mb", paste_200mb, {0}, 120, 4000),
] + [("picture-save-full-disk-" + ext, picture_full_disk(ext), {1}, 10, 400)
     for ext in ("png", "jpeg", "gif", "bmp", "tiff")]

# Memory bounds of the rows that scale with --big-mb (None above): MiB for a file of B MiB.
SCALED_MIB = {
    "csv-x-line-only": lambda b: 300 + 3 * b,
    "csv-first-line-numbers": lambda b: 300 + 40 * b,
    "ply-first-line": lambda b: 300 + 2 * b,
    "ply-header-line": lambda b: 300 + 2 * b,
    "ply-body-line": lambda b: 300 + 2 * b,
    "stl-long-line": lambda b: 300 + 2 * b,
    "dxf-long-line": lambda b: 300 + 3 * b,
}


def run_row(tarvex, name, setup, codes, seconds, mib, args):
    folder = tempfile.mkdtemp(prefix="tarvex-hostile-")
    cleanups = []
    try:
        made = setup(folder, args)
        argv, check = made[0], made[1]
        extra = made[2] if len(made) > 2 else {}
        if "cleanup" in extra:
            cleanups.append(extra["cleanup"])
        if mib is None:
            mib = SCALED_MIB[name](args.big_mb)
        timing = os.path.join(folder, ".time")
        command = (["prlimit", "--as=%d" % ADDRESS_CAP] + extra.get("prlimit", []) +
                   ["/usr/bin/time", "-o", timing, "-f", "%e %M"] + extra.get("wrap", []) + [tarvex] + argv)
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env.update(extra.get("env", {}))
        # Twice the bound, so a breach shows its figure unless the run truly hangs.
        limit = 2 * seconds + 10
        start = time.monotonic()
        proc = subprocess.Popen(command, cwd=folder, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                start_new_session=True)
        try:
            out, err = proc.communicate(timeout=limit)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.communicate()
            return False, "%-28s HUNG: killed after %d s" % (name, limit)
        wall = time.monotonic() - start
        peak = 0.0
        try:
            with open(timing) as f:
                fields = f.read().split()
            wall, peak = float(fields[-2]), int(fields[-1]) / 1024.0
        except (OSError, ValueError, IndexError):
            pass
        result = {"code": proc.returncode, "stdout": out.decode(errors="replace"),
                  "stderr": err.decode(errors="replace")}
        problems = []
        if proc.returncode not in codes:
            problems.append("exit %d, wanted %s" % (proc.returncode, sorted(codes)))
        if wall > seconds:
            problems.append("%.1f s > %d s" % (wall, seconds))
        if peak > mib:
            problems.append("%.0f MiB > %d MiB" % (peak, mib))
        problem = check(folder, result)
        if problem:
            problems.append(problem)
        line = "%-28s exit %d  wall %6.2f s  peak %6.0f MiB   (bounds %d s, %d MiB)" % (
            name, proc.returncode, wall, peak, seconds, mib)
        if problems:
            last = result["stderr"].strip().splitlines()[-3:]
            return False, line + "\n    FAILED: " + "; ".join(problems) + "".join("\n    | " + l for l in last)
        return True, line
    finally:
        for cleanup in cleanups:
            cleanup()
        shutil.rmtree(folder, ignore_errors=True)


def killed_save(tarvex, args):
    """A save killed with SIGKILL leaves its temporary; the next save into the folder removes it."""
    folder = tempfile.mkdtemp(prefix="tarvex-hostile-")
    try:
        rows = ["FormatType,3", "killed save", "x,y,z,v"]
        rows += ["%d,%d,%d.5,%d" % (i % 1000, i // 1000, i % 7, i) for i in range(1500000)]
        data = write(os.path.join(folder, "big.csv"), "\n".join(rows) + "\n")
        out = os.path.join(folder, "out")
        os.mkdir(out)
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        proc = subprocess.Popen([tarvex, "--save-data", os.path.join(out, "copy.csv"), data], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 60
        left = []
        while time.monotonic() < deadline and proc.poll() is None:
            left = [n for n in os.listdir(out) if n.startswith(".tarvex-save-")]
            if left and os.path.getsize(os.path.join(out, left[0])) > 0:
                proc.kill()
                break
            time.sleep(0.002)
        proc.wait()
        if not left:
            return False, "%-28s FAILED: no temporary seen before the save ended" % "save-killed-then-next-save"
        # The next save cleans up only what is provably dead and has not changed for a while.
        time.sleep(6)
        small = write(os.path.join(folder, "small.csv"), SMALL_CSV)
        code = subprocess.call([tarvex, "--save-data", os.path.join(out, "other.csv"), small], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        remaining = [n for n in os.listdir(out) if n.startswith(".tarvex-save-")]
        line = "%-28s left %s, after the next save %s" % ("save-killed-then-next-save", left, remaining)
        if code != 0 or remaining:
            return False, line + "\n    FAILED: exit %d, temporaries remaining %s" % (code, remaining)
        return True, line
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tarvex", default=os.path.join(os.path.dirname(__file__), "..", "build", "tarvex"))
    parser.add_argument("--only", default="")
    parser.add_argument("--big-mb", type=int, default=64)
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    tarvex = os.path.abspath(args.tarvex)
    only = set(filter(None, args.only.split(",")))
    if args.list:
        for row in CASES:
            print(row[0])
        print("save-killed-then-next-save")
        return 0
    failures = 0
    start = time.monotonic()
    for name, setup, codes, seconds, mib in CASES:
        if only and name not in only:
            continue
        ok, line = run_row(tarvex, name, setup, codes, seconds, mib, args)
        print(line, flush=True)
        failures += not ok
    if not only or "save-killed-then-next-save" in only:
        ok, line = killed_save(tarvex, args)
        print(line, flush=True)
        failures += not ok
    print("%d row(s) failed; %.0f s in all" % (failures, time.monotonic() - start))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
