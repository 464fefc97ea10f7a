#!/usr/bin/env python3
"""Build a reproducible folder tree for benchmarking dirquill.

The tree holds about N entries (default 1,000,000), roughly 10% folders
nested 1 to 12 levels deep with uneven fan-out, and files created as
sparse files (no data blocks) whose sizes range from 0 bytes to about
4 GiB. Names mix plain ASCII with blanks, hyphens, apostrophes, accented
letters, hidden names and a spread of extensions. Every random choice
comes from one seeded generator, so the same --entries and --seed always
give the same names, sizes and modification times.

A marker file in the target folder records the parameters. Running again
with the same parameters finds the marker and does nothing; with other
parameters the old tree (only if it carries our marker) is removed and
rebuilt. A non-empty folder without the marker is never touched.

Standard library only.
"""

import argparse
import json
import math
import os
import random
import shutil
import sys
import time

MARKER = ".dirquill-bench-tree"
FORMAT_VERSION = 2  # bump when the layout rules change, so old trees get rebuilt

MAX_DEPTH = 12
FOLDER_SHARE = 0.10
MAX_SIZE = 4 * 1024 ** 3 + 123_456_789  # a little over 4 GiB
ZERO_SIZE_SHARE = 0.06

# 2005-01-01 00:00:00 UTC .. 2025-12-31 23:59:59 UTC
MTIME_FIRST = 1104537600
MTIME_LAST = 1767225599

# How many folders sit at each depth, relative to each other (depth 2..12).
# Depth 1 (directly in the target) gets a small fixed number, as real trees do.
DEPTH_WEIGHTS = [3, 6, 10, 13, 14, 13, 11, 8, 5, 3, 2]

WORDS = [
    "report", "notes", "budget", "photos", "holiday", "music", "backup",
    "draft", "invoice", "letter", "project", "archive", "scan", "summary",
    "data", "config", "readme", "setup", "install", "old", "new", "final",
    "copy", "misc", "docs", "images", "video", "audio", "track", "album",
    "chapter", "thesis", "slides", "meeting", "minutes", "plan", "sketch",
    "photo", "family", "garden", "travel", "recipes", "taxes", "work",
    "private", "shared", "temp", "cache", "export", "import", "release",
    "source", "build", "test", "sample", "template", "Vacation", "Summer",
    "Winter", "Beach", "Mountain", "Office", "Home", "School", "IMG", "DSC",
]

ACCENTED_WORDS = [
    "café", "résumé", "Müller", "Zürich", "niño", "façade", "naïve",
    "smørrebrød", "Ålesund", "Ærø", "crème brûlée", "über", "São Paulo",
    "Málaga", "Łódź", "Ørsted", "Dvořák", "piñata", "fiancée", "Éclair",
    "Straße", "jalapeño", "Sérénade", "Göteborg", "Kraków", "coöperate",
]

APOSTROPHE_WORDS = [
    "Tom's", "Mary's", "don't", "rock'n'roll", "Kids' stuff", "O'Brien",
    "it's done", "Grandma's recipes", "Year's end",
]

# (extension, weight); "" means no extension
EXTENSIONS = [
    ("txt", 14), ("jpg", 16), ("JPG", 3), ("png", 6), ("mp3", 10),
    ("doc", 5), ("docx", 5), ("pdf", 9), ("exe", 3), ("dll", 2),
    ("xlsx", 3), ("zip", 3), ("tar.gz", 1), ("mp4", 3), ("log", 3),
    ("cpp", 2), ("h", 2), ("py", 2), ("html", 2), ("iso", 1),
    ("", 8),
]


class Builder:
    def __init__(self, rng):
        self.rng = rng
        exts, weights = zip(*EXTENSIONS)
        self.exts = exts
        self.ext_cum = []
        total = 0
        for w in weights:
            total += w
            self.ext_cum.append(total)
        self.ext_total = total

    # ----- names -----

    def _word(self):
        return self.rng.choice(WORDS)

    def _base(self):
        rng = self.rng
        r = rng.random()
        if r < 0.55:  # plain ASCII: report, report_2019, IMG4521, budget2
            w = self._word()
            s = rng.random()
            if s < 0.35:
                return w
            if s < 0.65:
                return "%s_%d" % (w, rng.randrange(1990, 2026))
            if s < 0.85:
                return "%s%d" % (w, rng.randrange(1, 10000))
            return "%s_%s" % (w, self._word())
        if r < 0.68:  # blanks
            n = rng.randrange(2, 5)
            name = " ".join(self._word() for _ in range(n))
            if rng.random() < 0.3:
                name += " (%d)" % rng.randrange(1, 20)
            return name
        if r < 0.78:  # hyphens
            n = rng.randrange(2, 4)
            return "-".join(self._word() for _ in range(n))
        if r < 0.83:  # apostrophes
            return "%s %s" % (rng.choice(APOSTROPHE_WORDS), self._word())
        if r < 0.93:  # accented letters (UTF-8 on disk)
            if rng.random() < 0.5:
                return rng.choice(ACCENTED_WORDS)
            return "%s %s" % (rng.choice(ACCENTED_WORDS), self._word())
        if r < 0.96:  # digits only / dates
            return "%04d-%02d-%02d" % (rng.randrange(2005, 2026),
                                       rng.randrange(1, 13),
                                       rng.randrange(1, 29))
        if r < 0.98:  # long names
            n = rng.randrange(8, 16)
            return " ".join(self._word() for _ in range(n))
        # odd ones: leading/trailing punctuation, mixed case
        return rng.choice(["_", "~", "#", "(", "[", "!"]) + self._word().upper()

    def _ext(self):
        x = self.rng.random() * self.ext_total
        for i, c in enumerate(self.ext_cum):
            if x < c:
                return self.exts[i]
        return self.exts[-1]

    def file_name(self):
        base = self._base()
        if self.rng.random() < 0.015:
            base = "." + base  # hidden
        ext = self._ext()
        return base, ("." + ext if ext else "")

    def folder_name(self):
        base = self._base()
        r = self.rng.random()
        # kept rare: everything below a hidden folder is hidden too, and
        # with twelve levels that adds up quickly
        if r < 0.01:
            base = "." + base  # hidden
        elif r < 0.04:
            base += ".d"  # a folder with a dot in its name
        return base, ""

    # ----- sizes and times -----

    def size(self):
        rng = self.rng
        if rng.random() < ZERO_SIZE_SHARE:
            return 0
        # log-uniform from 1 byte to MAX_SIZE
        return int(math.exp(rng.random() * math.log(MAX_SIZE)))

    def mtime_ns(self):
        sec = self.rng.randrange(MTIME_FIRST, MTIME_LAST + 1)
        return sec * 1_000_000_000 + self.rng.randrange(0, 1_000_000_000)


def unique(name_parts, taken):
    """Make base+ext unique among its siblings (ignoring case)."""
    base, ext = name_parts
    name = base + ext
    key = name.casefold()
    k = 2
    while key in taken:
        name = "%s (%d)%s" % (base, k, ext)
        key = name.casefold()
        k += 1
    taken.add(key)
    return name


def skewed_index(rng, n, power):
    """Index in [0, n), biased towards 0 when power > 1."""
    return min(n - 1, int(n * rng.random() ** power))


def plan(rng, entries):
    """Decide the folder layout and how many files each folder holds.

    Returns (parent, depth, file_count) lists indexed by folder number;
    folder 0 is the target folder itself (depth 0, no parent).
    """
    n_folders = max(0, round(entries * FOLDER_SHARE))
    n_files = entries - n_folders

    # folders per depth
    per_depth = [0] * (MAX_DEPTH + 1)
    if n_folders:
        top = min(n_folders, max(1, round(6 + n_folders ** 0.25)))
        per_depth[1] = top
        rest = n_folders - top
        wsum = sum(DEPTH_WEIGHTS)
        deepest = min(MAX_DEPTH, 1 + rest)  # do not spread a handful too thin
        for d in range(2, deepest + 1):
            per_depth[d] = rest * DEPTH_WEIGHTS[d - 2] // wsum
        # hand out the rounding remainder, one each, from depth 2 on
        left = rest - sum(per_depth[2:])
        d = 2
        while left > 0:
            per_depth[d] += 1
            left -= 1
            d = 2 if d >= deepest else d + 1

    parent = [-1]
    depth = [0]
    prev_level = [0]
    for d in range(1, MAX_DEPTH + 1):
        level = []
        for _ in range(per_depth[d]):
            # mostly uniform parents, sometimes strongly skewed to a few,
            # so fan-out ranges from none to hundreds
            if rng.random() < 0.6:
                p = prev_level[rng.randrange(len(prev_level))]
            else:
                p = prev_level[skewed_index(rng, len(prev_level), 4)]
            level.append(len(parent))
            parent.append(p)
            depth.append(d)
        if not level:
            break
        prev_level = level

    # files per folder: most spread evenly, some piled into a few big
    # folders; which folders are the big ones is itself random
    total = len(parent)
    hot = list(range(total))
    rng.shuffle(hot)
    file_count = [0] * total
    for _ in range(n_files):
        if rng.random() < 0.7:
            f = rng.randrange(total)
        else:
            f = hot[skewed_index(rng, total, 4)]
        file_count[f] += 1
    return parent, depth, file_count


def build(target, entries, seed, quiet=False):
    rng = random.Random(seed)
    b = Builder(rng)
    parent, depth, file_count = plan(rng, entries)

    children = [[] for _ in parent]
    for i in range(1, len(parent)):
        children[parent[i]].append(i)

    paths = [None] * len(parent)
    paths[0] = target
    n_folders = 0
    n_files = 0
    n_zero = 0
    total_bytes = 0
    flags = os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_CLOEXEC
    dflags = os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC
    started = time.monotonic()
    next_report = started + 5

    # Breadth-first: each folder gets its subfolders and files in one go,
    # after which its own mtime can be set (nothing below changes it).
    queue = [0]
    qi = 0
    while qi < len(queue):
        f = queue[qi]
        qi += 1
        dfd = os.open(paths[f], dflags)
        try:
            taken = {MARKER} if f == 0 else set()
            for c in children[f]:
                name = unique(b.folder_name(), taken)
                os.mkdir(name, 0o755, dir_fd=dfd)
                paths[c] = os.path.join(paths[f], name)
                queue.append(c)
                n_folders += 1
            for _ in range(file_count[f]):
                name = unique(b.file_name(), taken)
                size = b.size()
                mt = b.mtime_ns()
                fd = os.open(name, flags, 0o644, dir_fd=dfd)
                try:
                    if size:
                        os.ftruncate(fd, size)
                    else:
                        n_zero += 1
                    os.utime(fd, ns=(mt, mt))
                finally:
                    os.close(fd)
                n_files += 1
                total_bytes += size
            if f != 0:
                mt = b.mtime_ns()
                os.utime(dfd, ns=(mt, mt))
        finally:
            os.close(dfd)
        paths[f] = None if f != 0 else paths[f]
        if not quiet and time.monotonic() >= next_report:
            next_report = time.monotonic() + 5
            done = n_folders + n_files
            print("  ... %d of %d entries (%.0f s)"
                  % (done, entries, time.monotonic() - started),
                  file=sys.stderr, flush=True)

    # drawn last so it does not disturb anything above; applied by the
    # caller once the marker is final
    root_mtime = b.mtime_ns()
    return root_mtime, {
        "folders": n_folders,
        "files": n_files,
        "empty_files": n_zero,
        "apparent_bytes": total_bytes,
        "max_depth": max(depth),
    }, round(time.monotonic() - started, 1)


def read_marker(target):
    try:
        with open(os.path.join(target, MARKER), encoding="utf-8") as fh:
            return json.load(fh)
    except (OSError, ValueError):
        return None


def write_marker(target, info):
    tmp = os.path.join(target, MARKER + ".tmp")
    with open(tmp, "w", encoding="utf-8") as fh:
        json.dump(info, fh, indent=1, sort_keys=True)
        fh.write("\n")
    os.replace(tmp, os.path.join(target, MARKER))


def human(n):
    for unit in ("B", "KiB", "MiB", "GiB", "TiB", "PiB"):
        if n < 1024 or unit == "PiB":
            return "%.1f %s" % (n, unit) if unit != "B" else "%d B" % n
        n /= 1024


def main():
    ap = argparse.ArgumentParser(
        description="Build a reproducible folder tree of sparse files "
                    "for benchmarking.")
    ap.add_argument("target", help="folder to fill (created if missing)")
    ap.add_argument("--entries", type=int, default=1_000_000,
                    help="about how many folders + files (default 1000000)")
    ap.add_argument("--seed", type=int, default=20240611,
                    help="random seed (default 20240611)")
    ap.add_argument("-q", "--quiet", action="store_true",
                    help="no progress lines")
    args = ap.parse_args()
    if args.entries < 1:
        ap.error("--entries must be at least 1")

    target = os.path.abspath(args.target)
    wanted = {"entries": args.entries, "seed": args.seed,
              "format": FORMAT_VERSION}

    if os.path.isdir(target):
        marker = read_marker(target)
        if marker is not None:
            if (marker.get("state") == "complete"
                    and all(marker.get(k) == v for k, v in wanted.items())):
                print("%s: already built (%d folders, %d files), skipped"
                      % (target, marker.get("folders", 0),
                         marker.get("files", 0)))
                return 0
            print("%s: built with other parameters or incomplete, rebuilding"
                  % target, file=sys.stderr)
            shutil.rmtree(target)
        elif os.listdir(target):
            print("%s: folder is not empty and was not made by this script; "
                  "refusing to touch it" % target, file=sys.stderr)
            return 1

    os.makedirs(target, exist_ok=True)
    # Written first, so an interrupted build is recognised and redone.
    write_marker(target, dict(wanted, state="building"))

    if not args.quiet:
        print("building %s: %d entries, seed %d"
              % (target, args.entries, args.seed), file=sys.stderr)
    root_mtime, stats, seconds = build(target, args.entries, args.seed,
                                      args.quiet)
    write_marker(target, dict(wanted, state="complete", **stats))
    # the whole tree, marker and top folder included, is then byte-for-byte
    # and time-for-time the same on every build
    os.utime(os.path.join(target, MARKER), ns=(root_mtime, root_mtime))
    os.utime(target, ns=(root_mtime, root_mtime))

    print("%s: %d folders, %d files (%d empty), max depth %d, "
          "%s apparent size, %.1f s"
          % (target, stats["folders"], stats["files"], stats["empty_files"],
             stats["max_depth"], human(stats["apparent_bytes"]), seconds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
