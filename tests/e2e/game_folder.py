"""A game folder a test may damage: the build's binary and help picture as links, shaders/ and
content/ as real folders of links to each file, so one file can be removed, replaced or cut
short without touching the build (whose shaders/ links into the source tree)."""

import os
import random
import shutil
import struct
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))

from velkor_harness import build_dir  # noqa: E402


def png_gray(width, height, value=128):
    """An 8-bit grey PNG, written without any image library."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + bytes([value]) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


class GameFolder:
    """A folder that looks like the build folder to the game (see the module's text)."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="velkor_folder_")
        source = build_dir()
        for name in ("velkor", "Models"):
            if os.path.exists(os.path.join(source, name)):
                os.symlink(os.path.realpath(os.path.join(source, name)), os.path.join(self.path, name))
        for folder in ("shaders", "content"):
            self._mirror(os.path.realpath(os.path.join(source, folder)), os.path.join(self.path, folder))

    @staticmethod
    def _mirror(source, target):
        for root, _, files in os.walk(source):
            here = os.path.join(target, os.path.relpath(root, source))
            os.makedirs(here, exist_ok=True)
            for name in files:
                os.symlink(os.path.join(root, name), os.path.join(here, name))

    def remove(self, relative):
        os.remove(os.path.join(self.path, relative))

    def replace(self, relative, data):
        target = os.path.join(self.path, relative)
        os.remove(target)
        with open(target, "wb" if isinstance(data, bytes) else "w") as out:
            out.write(data)

    def damage(self, relative, kind):
        """Replaces the file by a damaged copy: "truncated" (its first half), "empty", "random"
        (as many bytes of noise, the same on every run) or "folder" (a directory of its name)."""
        target = os.path.join(self.path, relative)
        with open(target, "rb") as original:
            data = original.read()
        os.remove(target)
        if kind == "folder":
            os.mkdir(target)
            return
        damaged = {"truncated": data[:len(data) // 2], "empty": b"",
                   "random": random.Random(relative).randbytes(len(data))}[kind]
        with open(target, "wb") as out:
            out.write(damaged)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.path, ignore_errors=True)
        return False
