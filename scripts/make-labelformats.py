#!/usr/bin/env python3
"""Builds data/labelformats.txt, the label formats catalogue, from the label
sheet dimensions that Debian ships in glabels-data and libreoffice-common.

    apt-get install glabels-data libreoffice-common
    scripts/make-labelformats.py [--glabels DIR] [--libreoffice FILE] [-o FILE]

The catalogue is Windows-1252 text with CR LF line ends: a line without ";"
is a manufacturer heading, every following line with ";" one label format of
ten ";"-terminated fields: name, top margin, left margin, label width, label
height (centimetres, decimal comma), columns, rows, vertical pitch, horizontal
pitch (centimetres; empty for one row or column) and the paper code (empty for
A4 portrait, a trailing "Q" for landscape).

Credits: the glabels template database (c) 2001-2009 Jim Evins and
contributors, MIT licence ("no copyright is claimed on the facts contained
within the database"); the LibreOffice label list, MPL-2.0.

Merging: one line per manufacturer and article number. Where both sources
hold a product, the LibreOffice entry wins (hundredths of a millimetre, and
its orientation is known) unless it fails the sanity checks, in which case
the glabels entry is taken. A few rows are facts that stand in the file as
given, whatever the sources say (FIXED_ROWS).
"""

import argparse
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET
from decimal import ROUND_HALF_EVEN, Decimal

GLABELS_DIR = "/usr/share/libglabels-3.0/templates"
LIBREOFFICE_FILE = "/usr/lib/libreoffice/share/labels/labels.xml"

# Headings in catalogue order; only those the sources cover get lines.
HEADINGS = [
    "AOne", "APLI", "Avery Standard", "Avery A4/A5", "Devauzet", "ERO", "Formtec", "Herma",
    "Hisago", "Kokuyo", "MACO/Wilson Jones Standard", "Sigel", "Pimaco", "Rank Xerox",
    "UNISTAT", "RAJA", "Str\u00e5lfors", "Zweckform", "May+Spies", "MACtac", "Leitz", "Inmac",
    "HP", "Herlitz", "Guilbert", "Durable", "Boeder", "ALFAC-DECAdry", "Agipa", "AE",
]

GLABELS_BRANDS = {
    "APLI": "APLI", "Apli": "APLI", "Herma": "Herma", "Hisago": "Hisago",
    "Maco": "MACO/Wilson Jones Standard", "Sigel": "Sigel", "Zweckform": "Zweckform",
    "Mayspies": "May+Spies", "DECAdry": "ALFAC-DECAdry", "Agipa": "Agipa",
}
LIBREOFFICE_MANUFACTURERS = {
    "A-one": "AOne", "Avery A4": "Avery A4/A5", "Avery A4/Asia": "Avery A4/A5",
    "Avery Letter Size": "Avery Standard", "Avery Zweckform": "Zweckform",
    "HISAGO": "Hisago", "Herma A4": "Herma", "Herma A5": "Herma", "Leitz": "Leitz",
    "Sigel": "Sigel",
}

# (heading, line): stand in the file exactly like this.
FIXED_ROWS = [
    ("AOne", "28171;2;1,65;9,02;4,23;2;6;4,23;9,27;;"),
    ("AOne", "28204;0;0;7,42;4,2;4;5;4,2;7,42;A4Q;"),
    ("Avery A4/A5", "C6103;0;0;14,8;10;1;1;;;PQ;"),
    ("Avery A4/A5", "L7410-5M_L;4,76;2,54;5,5;1,27;2;10;2,12;10,41;;"),
]

# Paper codes and their portrait size in millimetres.
PAPERS = {"": (210.0, 297.0), "L": (215.9, 279.4), "P": (100.0, 148.0), "B5": (182.0, 257.0),
          "A5": (148.0, 210.0), "M": (104.8, 127.0), "B4 JIS": (257.0, 364.0)}

UNIT_MM = {"pt": 25.4 / 72, "in": 25.4, "mm": 1.0, "cm": 10.0, "pc": 25.4 / 6}


def length_mm(text):
    """A glabels length: a number with an optional unit; no unit means points."""
    if text is None:
        return 0.0
    m = re.fullmatch(r"\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)?\s*([a-zA-Z]*)\s*", text)
    if not m:
        raise ValueError("bad length %r" % text)
    number, unit = m.group(1), m.group(2).lower()
    if number is None:
        return 0.0
    if unit and unit not in UNIT_MM:
        raise ValueError("bad unit %r" % text)
    return float(number) * UNIT_MM[unit or "pt"]


class Format:
    def __init__(self, name, top, left, width, height, cols, rows, vpitch, hpitch, paper,
                 landscape):
        self.name, self.top, self.left = name, top, left
        self.width, self.height, self.cols, self.rows = width, height, cols, rows
        self.vpitch, self.hpitch, self.paper, self.landscape = vpitch, hpitch, paper, landscape

    def sheet(self):
        w, h = PAPERS[self.paper]
        return (h, w) if self.landscape else (w, h)

    def sane(self):
        if self.cols < 1 or self.rows < 1 or self.width <= 0 or self.height <= 0:
            return False
        if self.cols > 1 and self.hpitch < self.width - 0.5:
            return False
        if self.rows > 1 and self.vpitch < self.height - 0.5:
            return False
        sheet_w, sheet_h = self.sheet()
        right = self.left + (self.cols - 1) * (self.hpitch if self.cols > 1 else 0) + self.width
        bottom = self.top + (self.rows - 1) * (self.vpitch if self.rows > 1 else 0) + self.height
        return self.left >= -1 and self.top >= -1 and right <= sheet_w + 1 and bottom <= sheet_h + 1

    def line(self):
        def cm(mm):
            value = Decimal(repr(mm)) / 10
            text = str(value.quantize(Decimal("0.001"), rounding=ROUND_HALF_EVEN))
            text = text.rstrip("0").rstrip(".") if "." in text else text
            return "0" if text in ("-0", "") else text.replace(".", ",")
        code = (self.paper or ("A4" if self.landscape else "")) + ("Q" if self.landscape else "")
        fields = [self.name.replace(" ", "_"), cm(self.top), cm(self.left), cm(self.width),
                  cm(self.height), str(self.cols), str(self.rows),
                  cm(self.vpitch) if self.rows > 1 else "",
                  cm(self.hpitch) if self.cols > 1 else "", code]
        return ";".join(fields) + ";"


def paper_code(width, height):
    """Code of a portrait paper equal to width x height within 0.6 mm."""
    for code, (w, h) in PAPERS.items():
        if abs(w - width) <= 0.6 and abs(h - height) <= 0.6:
            return code
    return None


def local(tag):
    return tag.rsplit("}", 1)[-1]  # some files put the elements in a namespace


def glabels_templates(directory):
    templates = {}
    for path in sorted(glob.glob(os.path.join(directory, "*-templates.xml"))):
        for t in ET.parse(path).getroot().iter():
            if local(t.tag) == "Template":
                templates[(t.get("brand"), t.get("part"))] = t
    return templates


def glabels_formats(directory):
    templates = glabels_templates(directory)
    out = []
    for (brand, part), t in templates.items():
        heading = GLABELS_BRANDS.get(brand)
        if brand == "Avery":
            heading = "Avery"  # split by paper below
        if heading is None or part is None:
            continue
        base, seen = t, set()
        while base.get("equiv") and (brand, base.get("equiv")) not in seen:
            seen.add((brand, base.get("equiv")))
            base = templates.get((brand, base.get("equiv")))
            if base is None:
                break
        if base is None:
            continue
        fmt = glabels_format(part, base)
        if fmt is None:
            continue
        if heading == "Avery":
            if fmt.paper == "L":
                heading = "Avery Standard"
            elif fmt.paper in ("", "A5"):
                heading = "Avery A4/A5"
            else:
                continue
        out.append((heading, fmt))
    return out


def glabels_format(part, t):
    frames = [f for f in t if local(f.tag).startswith("Label-")]
    if len(frames) != 1 or local(frames[0].tag) != "Label-rectangle":
        return None
    frame = frames[0]
    size = t.get("size")
    if size == "A4":
        paper = ""
    elif size == "US-Letter":
        paper = "L"
    elif size == "A5":
        paper = "A5"
    elif size == "B4":
        paper = "B4 JIS"  # its only user, a Hisago sheet, is JIS B4
    elif size == "Other":
        try:
            paper = paper_code(length_mm(t.get("width")), length_mm(t.get("height")))
        except ValueError:
            return None
        if paper is None:
            return None
    else:
        return None
    try:
        width, height = length_mm(frame.get("width")), length_mm(frame.get("height"))
        positions = set()
        for layout in (e for e in frame if local(e.tag) == "Layout"):
            nx, ny = int(layout.get("nx")), int(layout.get("ny"))
            x0, y0 = length_mm(layout.get("x0")), length_mm(layout.get("y0"))
            dx, dy = length_mm(layout.get("dx")), length_mm(layout.get("dy"))
            for i in range(nx):
                for j in range(ny):
                    positions.add((round(x0 + i * dx, 3), round(y0 + j * dy, 3)))
    except (TypeError, ValueError):
        return None
    xs, ys = sorted({p[0] for p in positions}), sorted({p[1] for p in positions})
    if not xs or len(positions) != len(xs) * len(ys):
        return None  # not one full grid
    hp = xs[1] - xs[0] if len(xs) > 1 else 0.0
    vp = ys[1] - ys[0] if len(ys) > 1 else 0.0
    if any(abs((xs[i + 1] - xs[i]) - hp) > 0.05 for i in range(len(xs) - 1)):
        return None
    if any(abs((ys[i + 1] - ys[i]) - vp) > 0.05 for i in range(len(ys) - 1)):
        return None
    fmt = Format(part, ys[0], xs[0], width, height, len(xs), len(ys), vp, hp, paper, False)
    return fmt if fmt.sane() else None


def libreoffice_formats(path):
    out = []
    for m in ET.parse(path).getroot().iter("manufacturer"):
        heading = LIBREOFFICE_MANUFACTURERS.get(m.get("name"))
        if heading is None:
            continue
        for label in m.iter("label"):
            name = (label.findtext("name") or "").split()
            measure = (label.findtext("measure") or "").split(";")
            if not name or len(measure) != 11 or measure[0] != "S":
                continue
            try:
                hd, vd, w, h, left, top = (int(v) / 100 for v in measure[1:7])
                cols, rows = int(measure[7]), int(measure[8])
                pw, ph = int(measure[9]), int(measure[10])
            except ValueError:
                continue
            papers = {(21000, 29700): ("", False), (29700, 21000): ("", True),
                      (21590, 27940): ("L", False), (27940, 21590): ("L", True),
                      (14800, 21000): ("A5", False), (21000, 14800): ("A5", True)}
            if (pw, ph) not in papers:
                continue
            paper, landscape = papers[(pw, ph)]
            out.append((heading, Format(name[0], top, left, w, h, cols, rows, vd, hd, paper,
                                        landscape)))
    return out


def build(glabels_dir, libreoffice_file):
    chosen = {}  # (heading, name) -> line
    order = []
    for heading, fmt in glabels_formats(glabels_dir) + libreoffice_formats(libreoffice_file):
        if not fmt.sane():
            continue
        key = (heading, fmt.name.replace(" ", "_"))
        if key not in chosen:
            order.append(key)
        chosen[key] = fmt.line()  # later sources (LibreOffice) win
    for heading, line in FIXED_ROWS:
        key = (heading, line.split(";")[0])
        if key not in chosen:
            order.append(key)
        chosen[key] = line
    lines = []
    for heading in HEADINGS:
        keys = sorted((k for k in order if k[0] == heading), key=lambda k: natural(k[1]))
        if not keys:
            continue
        lines.append(heading)
        lines.extend(chosen[k] for k in keys)
    return lines


def natural(name):
    return [(0, int(p), "") if p.isdigit() else (1, 0, p.lower()) for p in re.split(r"(\d+)", name)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--glabels", default=GLABELS_DIR)
    parser.add_argument("--libreoffice", default=LIBREOFFICE_FILE)
    parser.add_argument("-o", "--output",
                        default=os.path.join(os.path.dirname(__file__), "..", "data",
                                             "labelformats.txt"))
    args = parser.parse_args()
    for needed in (args.glabels, args.libreoffice):
        if not os.path.exists(needed):
            sys.exit("%s is missing: apt-get install glabels-data libreoffice-common" % needed)
    lines = build(args.glabels, args.libreoffice)
    text = "".join(line + "\r\n" for line in lines)
    try:
        data = text.encode("cp1252")
    except UnicodeEncodeError as e:
        sys.exit("not representable in Windows-1252: %s" % e)
    with open(args.output, "wb") as out:
        out.write(data)
    headings = sum(1 for line in lines if ";" not in line)
    print("%d formats under %d manufacturers written to %s"
          % (len(lines) - headings, headings, args.output))


if __name__ == "__main__":
    main()
