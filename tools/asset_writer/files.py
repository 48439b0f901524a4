"""Writing the generated files: JSON documents and 8-bit RGBA PNG pictures."""
import json
import os
import struct
import zlib


def write_json(path, doc, indent, ensure_ascii=True):
    """Writes `doc` with the given indent and a final newline, making the folder if need be."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=indent, ensure_ascii=ensure_ascii)
        f.write("\n")


def json_writer(root, indent=1):
    """A function write(relative_path, doc) that writes JSON documents below `root`."""
    def write(rel, doc):
        write_json(os.path.join(root, rel), doc, indent)
    return write


def write_png(path, width, height, rgba):
    """Writes a picture from its pixels: `rgba` holds 4 bytes a pixel, row by row from the top."""
    stride = width * 4
    raw = b"".join(b"\x00" + bytes(rgba[y * stride:(y + 1) * stride]) for y in range(height))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
