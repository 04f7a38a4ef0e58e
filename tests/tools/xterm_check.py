#!/usr/bin/env python3
"""Replays the renderer's recorded sessions in a real xterm and compares the
screen xterm shows with the one video memory holds, cell by cell.

Usage: xterm_check.py SESSIONS_PROGRAM [NAME_FILTER]
Needs xterm and Xvfb. SESSIONS_PROGRAM (build/debug/tests/screen_sessions)
records the sessions into a scratch folder; each is written to an xterm of its
size under Xvfb, which dumps its screen as XHTML (CSI 10 i) after every frame;
the first frame after which xterm shows something else is reported.
"""

import concurrent.futures
import html
import os
import re
import subprocess
import sys
import tempfile

DEFAULT_FG, DEFAULT_BG = "c0c0c0", "102030"
# The sixteen colours xterm is told to use; the rest of its 256 are its own.
PALETTE = ["000000", "aa0000", "00aa00", "aa5500", "0000aa", "aa00aa", "00aaaa", "aaaaaa",
           "555555", "ff5555", "55ff55", "ffff55", "5555ff", "ff55ff", "55ffff", "ffffff"]

# Runs inside xterm: writes the frames one by one, resizing the window where
# the frame is for another size, and after each asks where the cursor is and
# dumps the screen. The dump covers only the scroll region,
# so the region is reset around it and set again, the cursor saved and
# restored; the last frame is dumped as it stands.
REPLAY = r'''
import fcntl, glob, os, re, struct, sys, termios, time, tty
data = open(sys.argv[1], "rb").read()
frames = [[int(n) for n in f.split(":")] for f in sys.argv[2].split(",")]
def size():
    return struct.unpack("hh", fcntl.ioctl(1, termios.TIOCGWINSZ, b"\0" * 4))
fd = sys.stdin.fileno()
tty.setraw(fd)
def ask(q, end):
    os.write(1, q)
    got = b""
    while not got.endswith(end):
        got += os.read(fd, 1)
    return got
def dump(name):
    ask(b"\x1b[10i\x1b[c", b"c")
    while not glob.glob("xterm*.xhtml"):
        time.sleep(0.01)
    os.rename(glob.glob("xterm*.xhtml")[0], name)
answers = [ask(b"\x1b[?69$p", b"y")]
start = 0
for k, (end, rows, cols) in enumerate(frames):
    if size() != (rows, cols):
        os.write(1, b"\x1b[8;%d;%dt" % (rows, cols))
        while size() != (rows, cols):
            time.sleep(0.01)
    os.write(1, data[start:end])
    start = end
    answers.append(ask(b"\x1b[6n", b"R"))
    if k == len(frames) - 1:
        os.write(1, b"\x1b[r")
        dump("frame%d.xhtml" % k)
        break
    regions = re.findall(rb"\x1b\[([0-9;]*)r", data[:end])
    os.write(1, b"\x1b7\x1b[r")
    dump("frame%d.xhtml" % k)
    os.write(1, b"\x1b[" + (regions[-1] if regions else b"") + b"r\x1b8")
with open("answers", "wb") as f:
    f.write(b"\n".join(answers) + b"\n")
'''


def indexed(n):
    """The colour xterm shows for an index of its 256."""
    if n < 16:
        return PALETTE[n]
    if n >= 232:
        return "%02x" % (8 + 10 * (n - 232)) * 3
    levels = [0, 95, 135, 175, 215, 255]
    n -= 16
    return "%02x%02x%02x" % (levels[n // 36], levels[n // 6 % 6], levels[n % 6])


def read_screens(path):
    """The session's header, colour table and the expected screen of each frame."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    depth = lines[0].split()[3]
    colours = {}
    i = 1
    while lines[i].startswith("colour "):
        _, ega, value = lines[i].split()
        colours["%02x" % int(ega)] = value if depth == "24bit" else indexed(int(value))
        i += 1
    frames = []
    while i < len(lines) and lines[i].startswith("frame "):
        end, crow, ccol, rows, cols = (int(n) for n in lines[i].split()[1:])
        glyphs = lines[i + 1:i + 1 + rows]
        fg = lines[i + 1 + rows:i + 1 + 2 * rows]
        bg = lines[i + 1 + 2 * rows:i + 1 + 3 * rows]
        frames.append((end, (crow, ccol), glyphs, fg, bg, rows, cols))
        i += 1 + 3 * rows
    return colours, frames


def parse_dump(path):
    """xterm's XHTML dump as rows of (character, foreground, background)."""
    text = open(path, encoding="utf-8").read()
    body = text[text.index("<pre>") + 5:text.index("</pre>")]
    rows = []
    for line in body.split("\n"):
        cells = []
        for style, content in re.findall(r"<span[^>]*style='([^']*)'>(.*?)</span>", line):
            colour = re.findall(r"rgb\(([\d.]+)%, ([\d.]+)%, ([\d.]+)%\)", style)
            fg, bg = ("".join("%02x" % round(float(p) * 255 / 100) for p in c) for c in colour)
            cells += [(" " if ch == "\xa0" else ch, fg, bg) for ch in html.unescape(content)]
        if cells:
            rows.append(cells)
    return rows


def replay(display, bytes_path, frames, work):
    """xterm's screen and cursor after each frame, and its answer about margins."""
    run = tempfile.mkdtemp(dir=work)
    script = os.path.join(work, "replay.py")
    with open(script, "w") as f:
        f.write(REPLAY)
    resources = ["XTerm*decTerminalID: vt420", "XTerm*utf8: 1", "XTerm*allowWindowOps: true",
                 "XTerm*foreground: #" + DEFAULT_FG, "XTerm*background: #" + DEFAULT_BG]
    resources += ["XTerm*color%d: #%s" % (n, c) for n, c in enumerate(PALETTE)]
    _, _, _, _, _, rows, cols = frames[0]
    command = ["xterm", "-geometry", "%dx%d+0+0" % (cols, rows)]
    for r in resources:
        command += ["-xrm", r]
    command += ["-e", "sh", "-c", '"$0" "$@" 2>replay.log', sys.executable, script, bytes_path, ",".join("%d:%d:%d" % (f[0], f[5], f[6]) for f in frames)]
    env = dict(os.environ, DISPLAY=display, LC_ALL="C.UTF-8")
    subprocess.run(command, cwd=run, env=env, timeout=600, check=True)
    if not os.path.exists(os.path.join(run, "answers")):
        raise RuntimeError("the replay of %s failed: %s" % (bytes_path, open(os.path.join(run, "replay.log")).read()))
    answers = open(os.path.join(run, "answers"), "rb").read().decode().split("\n")
    cursors = []
    for a in answers[1:len(frames) + 1]:
        m = re.search(r"\[(\d+);(\d+)R", a)
        cursors.append((int(m.group(1)) - 1, int(m.group(2)) - 1))
    screens = [parse_dump(os.path.join(run, "frame%d.xhtml" % k)) for k in range(len(frames))]
    return screens, cursors, re.sub(r"[^\x20-\x7e]", "", answers[0])


def difference(shown, cursor, frame, colours):
    """Where xterm's screen differs from the frame's expected one; empty when nowhere."""
    _, want_cursor, glyphs, fg, bg, rows, cols = frame
    if len(shown) != rows or any(len(row) != cols for row in shown):
        return "xterm's screen is %dx%d where %dx%d" % (len(shown[0]), len(shown), cols, rows)
    for r, row in enumerate(glyphs):
        if r >= len(shown) or len(shown[r]) < len(row):
            return "row %d missing from the dump" % (r + 1)
        for c, ch in enumerate(row):
            got_ch, got_fg, got_bg = shown[r][c]
            at = "row %d, column %d" % (r + 1, c + 1)
            if got_ch != ch:
                return "%s: %r where %r" % (at, got_ch, ch)
            want_fg = fg[r][2 * c:2 * c + 2]
            if want_fg != "--" and colours[want_fg] != got_fg:
                return "%s: foreground %s where %s" % (at, got_fg, colours[want_fg])
            want_bg = bg[r][2 * c:2 * c + 2]
            want_bg = DEFAULT_BG if want_bg == ".." else colours[want_bg]
            if want_bg != got_bg:
                return "%s: background %s where %s" % (at, got_bg, want_bg)
    if want_cursor[0] >= 0 and cursor != want_cursor:
        return "cursor at %s where %s" % (cursor, want_cursor)
    return ""


def check(display, recorded, name, work):
    """A line on how the session went in xterm, and whether it differed."""
    colours, frames = read_screens(os.path.join(recorded, name + ".screens"))
    path = os.path.join(recorded, name + ".bytes")
    screens, cursors, mode = replay(display, path, frames, work)
    for k, frame in enumerate(frames):
        found = difference(screens[k], cursors[k], frame, colours)
        if found:
            start = frames[k - 1][0] if k > 0 else 0
            return "%4d frames: DIFFERS after frame %d (bytes %d..%d): %s" % (
                len(frames), k + 1, start, frame[0], found), True
    return "%4d frames: all same (xterm answered %s)" % (len(frames), mode), False


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    work = tempfile.mkdtemp(prefix="vorn-xterm-")
    recorded = os.path.join(work, "sessions")
    subprocess.run([sys.argv[1], recorded], check=True)
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1600x1200x24"],
                            pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    display = ":" + os.read(read_fd, 16).decode().strip()
    failures = 0
    try:
        names = sorted(n[:-len(".screens")] for n in os.listdir(recorded) if n.endswith(".screens"))
        names = [n for n in names if len(sys.argv) < 3 or sys.argv[2] in n]
        with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
            results = pool.map(lambda n: check(display, recorded, n, work), names)
            for name, (line, differs) in zip(names, results):
                print("%-28s %s" % (name, line), flush=True)
                failures += differs
    finally:
        xvfb.terminate()
        xvfb.wait()
    print("kept in", work)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
