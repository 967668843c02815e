"""unfiltered_png rewrites a file's rows unfiltered and keeps its pixels: unfiltered_png_test.py UNFILTERED_PNG"""

import struct
import subprocess
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

PROGRAM = Path(sys.argv.pop(1))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def chunks(png):
    """The kind and data of each chunk."""
    at, found = 8, []
    while at < len(png):
        (length,) = struct.unpack(">I", png[at : at + 4])
        found.append((png[at + 4 : at + 8], png[at + 8 : at + 8 + length]))
        at += 12 + length
    return found


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filtered_png(rows, channels):
    """A PNG whose rows take the filters in turn, as a renderer's adaptive choice would mix them."""
    colour = {3: 2, 4: 6}[channels]
    width, height = len(rows[0]) // channels, len(rows)
    data, above = b"", bytes(len(rows[0]))
    for index, row in enumerate(rows):
        kind = index % 5
        out = bytearray()
        for i, byte in enumerate(row):
            left = row[i - channels] if i >= channels else 0
            corner = above[i - channels] if i >= channels else 0
            predicted = [0, left, above[i], (left + above[i]) // 2, paeth(left, above[i], corner)][kind]
            out.append((byte - predicted) % 256)
        data += bytes([kind]) + bytes(out)
        above = row
    header = struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data)) + chunk(b"IEND", b"")


def unfiltered_rows(png):
    """The rows of a file whose every row is unfiltered, else None."""
    found = chunks(png)
    width, height, _, colour = struct.unpack(">IIBB", found[0][1][:10])
    stride = width * {2: 3, 6: 4}[colour]
    data = zlib.decompress(b"".join(body for kind, body in found if kind == b"IDAT"))
    rows = [data[row * (stride + 1) : (row + 1) * (stride + 1)] for row in range(height)]
    return [row[1:] for row in rows] if all(row[0] == 0 for row in rows) else None


class UnfilteredPng(unittest.TestCase):
    def test_rows_are_unfiltered_and_the_pixels_kept_with_or_without_alpha(self):
        for channels in (3, 4):
            rows = [bytes((x * 7 + y * 13 + x * y) % 256 for x in range(9 * channels)) for y in range(7)]
            with self.subTest(channels=channels), tempfile.TemporaryDirectory() as folder:
                picture = Path(folder) / "picture.png"
                picture.write_bytes(filtered_png(rows, channels))
                self.assertIsNone(unfiltered_rows(picture.read_bytes()))
                subprocess.run([PROGRAM, picture], check=True)
                self.assertEqual(unfiltered_rows(picture.read_bytes()), rows)
                self.assertEqual(list(Path(folder).iterdir()), [picture])

    def test_stored_rows_are_not_compressed_and_keep_the_pixels(self):
        rows = [bytes((x * 7 + y * 13 + x * y) % 256 for x in range(9 * 4)) for y in range(7)]
        with tempfile.TemporaryDirectory() as folder:
            picture = Path(folder) / "picture.png"
            picture.write_bytes(filtered_png(rows, 4))
            subprocess.run([PROGRAM, "--stored", picture], check=True)
            self.assertEqual(unfiltered_rows(picture.read_bytes()), rows)
            data = b"".join(body for kind, body in chunks(picture.read_bytes()) if kind == b"IDAT")
            # A zlib stream of stored blocks: each block says so in its first byte, and holds its bytes as they are.
            self.assertEqual(data[2] & 0b110, 0)
            self.assertIn(b"".join(b"\0" + row for row in rows), data)

    def test_a_file_that_cannot_be_read_is_named_and_left_as_it_was(self):
        with tempfile.TemporaryDirectory() as folder:
            broken = Path(folder) / "broken.png"
            broken.write_bytes(b"\x89PNG\r\n\x1a\nnot a picture")
            result = subprocess.run([PROGRAM, broken], capture_output=True, text=True)
            self.assertNotEqual(result.returncode, 0)
            self.assertIn("broken.png", result.stderr)
            self.assertEqual(broken.read_bytes(), b"\x89PNG\r\n\x1a\nnot a picture")
            self.assertEqual(list(Path(folder).iterdir()), [broken])


if __name__ == "__main__":
    unittest.main()
