#!/usr/bin/env python3
"""Fonts for the web page: the Latin/Cyrillic/Greek font as it is, and the Han font cut down
to the characters the game can show (a few hundred kilobytes instead of several megabytes).

    tools/web_fonts.py --content content --out build/wasm/web-fonts
"""
import argparse
import pathlib
import shutil
import sys

LATIN = pathlib.Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
HAN = pathlib.Path("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")


def shown_characters(roots):
    """Every character outside Latin-1 in the content and in the game's text tables."""
    chars = set()
    for root in roots:
        for path in root.rglob("*"):
            if path.suffix not in {".json", ".cpp", ".h"} or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="ignore")
            chars.update(c for c in text if ord(c) >= 0x2E80)
    return chars


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    for font in (LATIN, HAN):
        if not font.is_file():
            sys.exit(f"web_fonts: {font} is missing (fonts-dejavu-core, fonts-wqy-microhei)")
    shutil.copyfile(LATIN, args.out / LATIN.name)

    from fontTools import subset
    from fontTools.ttLib import TTCollection

    source = pathlib.Path(__file__).resolve().parent.parent
    chars = shown_characters([args.content, source / "game"])
    # Punctuation and digits the Chinese texts use alongside the Han characters.
    chars.update(chr(c) for c in range(0x20, 0x7F))
    font = TTCollection(str(HAN)).fonts[0]
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(chars)))
    subsetter.subset(font)
    # The game looks the font up by the collection's file name; a single face reads the same.
    target = args.out / HAN.name
    font.save(str(target))
    print(f"web_fonts: {len(chars)} characters, {target.stat().st_size // 1024} KB")


if __name__ == "__main__":
    main()
