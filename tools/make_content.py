#!/usr/bin/env python3
"""Make the default content pack's placeholder assets: pictures, spoken names and lines, sound
effects, music and the manifest content/items.json.

The same input gives the same bytes on every run, so a re-run only rewrites what changed.
Standard library only; the audio needs espeak-ng and sox (with its Ogg Vorbis format).

    tools/make_content.py              make everything into content/
    tools/make_content.py --only sprites --only manifest
    tools/make_content.py --check      compare with what is there, write nothing
    tools/make_content.py --check --only manifest
                                       the cheap check (no rendering, no espeak-ng or sox):
                                       the manifest, and that every picture and clip the
                                       script makes is there and nothing else is
"""

import argparse
import concurrent.futures
import json
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep tools/ free of __pycache__ folders

from contentgen import audio, backgrounds, catalog, items_art, props_art, ui_art  # noqa: E402

PARTS = ("sprites", "audio", "manifest")


# --- jobs ------------------------------------------------------------------------------------

def sprite_jobs():
    jobs = [("item", it["id"]) for _, _, it in catalog.all_items()]
    jobs += [("ui", key) for key in ui_art.SPRITES]
    jobs += [("prop", key) for key in props_art.SPRITES]
    jobs += [("bg", key) for key in backgrounds.BACKGROUNDS]
    return jobs


def sprite_paths(job):
    """The files one sprite job makes, without rendering them."""
    kind, key = job
    if kind == "item":
        return [f"sprites/items/{key}.png", f"sprites/items/{key}_grey.png",
                f"sprites/items/{key}_large.png"]
    return [f"sprites/{key}.png"]


def render_sprite(job):
    """One job -> [(path under content/, PNG bytes)]. Runs in a worker process."""
    kind, key = job
    if kind == "item":
        picture = items_art.render_item(key)
        return [(f"sprites/items/{key}.png", picture.png()),
                (f"sprites/items/{key}_grey.png", picture.grey().png()),
                (f"sprites/items/{key}_large.png",
                 items_art.render_item(key, items_art.LARGE).png())]
    if kind == "ui":
        return [(f"sprites/{key}.png", ui_art.SPRITES[key]().png())]
    if kind == "prop":
        return [(f"sprites/{key}.png", props_art.SPRITES[key]().png())]
    return [(f"sprites/{key}.png", backgrounds.BACKGROUNDS[key]().png())]


def voice_path(lang, clip_id):
    return f"audio/voice/{lang}/{clip_id}.ogg"


def audio_jobs():
    jobs = []
    for _, _, it in catalog.all_items():
        for lang in catalog.LANGUAGES:
            text = it["pinyin"] if lang == "zh" else it["names"][lang]
            jobs.append(("voice", voice_path(lang, it["id"]), lang, text, "name"))
    for lines in list(catalog.GUIDE_LINES.values()) + list(catalog.OTHER_LINES.values()):
        for ln in lines:
            for lang in catalog.LANGUAGES:
                text = ln["pinyin"] if lang == "zh" else ln["text"][lang]
                jobs.append(("voice", voice_path(lang, ln["id"]), lang, text, "guide"))
    jobs += [("sfx", f"audio/sfx/{name}.ogg", name) for name in audio.SFX]
    jobs += [("music", f"audio/music/{name}.ogg", name) for name in audio.MUSIC]
    return jobs


def run_audio_job(job, stage):
    kind, rel = job[0], job[1]
    out = os.path.join(stage, rel)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    work = tempfile.mkdtemp(dir=os.path.join(stage, "_work"))
    if kind == "voice":
        _, _, lang, text, style = job
        audio.speak(lang, text, audio.NAME_STYLE if style == "name" else audio.GUIDE_STYLE, out,
                    work)
    elif kind == "sfx":
        audio.make_sfx(job[2], out, work)
    else:
        audio.make_music(job[2], out, work)
    for name in os.listdir(work):
        os.remove(os.path.join(work, name))
    os.rmdir(work)
    with open(out, "rb") as f:
        return rel, f.read()


# --- manifest --------------------------------------------------------------------------------

def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    return [int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")]


# End-of-level pictures a child could take for an item to find, by the items they resemble:
# a level with such an item gets a balloon in their place.
FINAL_LOOKALIKES = {"sprites/final/star.png": {"star", "snowflake", "starfish"},
                    "sprites/final/heart.png": {"heart"}}


def final_objects(number, item_ids):
    if number % 2:
        chosen = [f"sprites/final/balloon_{k}.png" for k in range(1, 6)]
    else:
        chosen = [f"sprites/final/balloon_{k}.png" for k in range(1, 4)] + \
            ["sprites/final/star.png", "sprites/final/heart.png"]
    spare = iter(f"sprites/final/balloon_{k}.png" for k in (4, 5))
    return [next(spare) if FINAL_LOOKALIKES.get(p, set()) & set(item_ids) else p
            for p in chosen]


GROUP_BACKGROUND = {"forest_night": "sprites/backgrounds/level4_night.png",
                    "winter_holiday": "sprites/backgrounds/level8_holiday.png"}


def line_entry(ln):
    return {"id": ln["id"], "text": ln["text"], "pinyin": ln["pinyin"],
            "voice": {lang: voice_path(lang, ln["id"]) for lang in catalog.LANGUAGES}}


def build_manifest(sprite_sizes):
    levels = []
    for level in catalog.LEVELS:
        n = level["number"]
        groups = []
        for k, group in enumerate(level["groups"]):
            items = [{
                "id": it["id"],
                "names": it["names"],
                "pinyin": it["pinyin"],
                "picture": f"sprites/items/{it['id']}.png",
                "greyIcon": f"sprites/items/{it['id']}_grey.png",
                "popupPicture": f"sprites/items/{it['id']}_large.png",
                "voice": {lang: voice_path(lang, it["id"]) for lang in catalog.LANGUAGES},
            } for it in group["items"]]
            groups.append({
                "id": group["id"],
                "title": group["title"],
                "background": GROUP_BACKGROUND.get(group["id"],
                                                   f"sprites/backgrounds/level{n}.png"),
                "items": items,
            })
        levels.append({
            "number": n,
            "scene": f"Level{n}",
            "theme": level["theme"],
            "title": level["title"],
            "panel": {4: "sprites/ui/panel_row_low.png",
                      5: "sprites/ui/panel_two_rows.png"}.get(n, "sprites/ui/panel_row.png"),
            "menuButton": f"sprites/ui/level_button_{n}.png",
            "miniGame": level.get("miniGame"),
            "finalObjects": final_objects(n, [i["id"] for g in groups for i in g["items"]]),
            "groups": groups,
        })
    singers = [{
        "picture": f"sprites/minigames/singer_{k}.png",
        "croaking": f"sprites/minigames/singer_{k}_croak.png",
        "note": f"sprites/minigames/note_{k}.png",
        "croak": f"audio/sfx/croak_{k}.ogg",
    } for k in range(1, len(ui_art.SINGER_COLOURS) + 1)]
    manifest = {
        "about": "Default content pack: items per level (the first group is found first, each "
                 "further group follows it), the guide's lines, and every generated asset. "
                 "Made by tools/make_content.py; edit the tables there and re-run it.",
        "languages": list(catalog.LANGUAGES),
        "levels": levels,
        "guide": {
            "figures": {pose: f"sprites/guide/pomsy_{pose}.png"
                        for pose in ("hello", "what", "way", "idle", "clap")},
            "lines": {kind: [line_entry(ln) for ln in lines]
                      for kind, lines in catalog.GUIDE_LINES.items()},
            "applause": "audio/sfx/applause.ogg",
        },
        "lines": {kind: [line_entry(ln) for ln in lines]
                  for kind, lines in catalog.OTHER_LINES.items()},
        "miniGames": {
            "tongueCatch": {
                "background": "sprites/backgrounds/bathroom.png",
                "frog": "sprites/minigames/frog.png",
                "frogTongueOut": "sprites/minigames/frog_tongue.png",
                "tongue": "sprites/minigames/tongue.png",
                "tongueTip": "sprites/minigames/tongue_tip.png",
                "dragonfly": "sprites/minigames/dragonfly.png",
                "tongueSound": "audio/sfx/tongue.ogg",
                "caughtSound": "audio/sfx/gulp.ogg",
            },
            "pondChoir": {
                "background": "sprites/backgrounds/choir.png",
                "conductor": "sprites/minigames/conductor.png",
                "lilyPad": "sprites/minigames/lily_pad.png",
                "noteGrey": "sprites/minigames/note_grey.png",
                "singers": singers,
            },
        },
        "menu": {
            "background": "sprites/backgrounds/menu.png",
            "splash": "sprites/menu/splash.png",
            "logo": "sprites/menu/logo.png",
            "markComplete": "sprites/ui/mark_complete.png",
            "markIncomplete": "sprites/ui/mark_incomplete.png",
            "languageButtons": {lang: {"active": f"sprites/ui/flag_{lang}.png",
                                       "inactive": f"sprites/ui/flag_{lang}_off.png",
                                       "label": f"sprites/ui/label_{lang}.png"}
                                for lang in catalog.LANGUAGES},
            "click": "audio/sfx/click.ogg",
            "music": "audio/music/menu.ogg",
        },
        "level": {
            "shutter": "audio/sfx/shutter.ogg",
            "finalObjectCaught": "audio/sfx/catch.ogg",
            "fireworksBang": "audio/sfx/firework.ogg",
            "music": "audio/music/level.ogg",
            "popupFrame": "sprites/ui/popup_frame.png",
            "nextArrow": "sprites/ui/arrow_next.png",
            "moreGames": "sprites/ui/more_games.png",
            "drums": [f"audio/sfx/drum_{k}.ogg" for k in range(1, 5)],
        },
        "sounds": {name: f"audio/sfx/{name}.ogg" for name in audio.SFX},
        "music": {name: f"audio/music/{name}.ogg" for name in audio.MUSIC},
        "sprites": {path: sprite_sizes[path] for path in sorted(sprite_sizes)},
    }
    return (json.dumps(manifest, ensure_ascii=False, indent=2) + "\n").encode("utf-8")


def referenced_paths(node):
    """Every asset path named anywhere in the manifest."""
    if isinstance(node, dict):
        for value in node.values():
            yield from referenced_paths(value)
    elif isinstance(node, list):
        for value in node:
            yield from referenced_paths(value)
    elif isinstance(node, str) and node.startswith(("sprites/", "audio/")) and \
            node.endswith((".png", ".ogg")):
        yield node


# --- main ------------------------------------------------------------------------------------

def existing_files(content, folder, ext):
    root = os.path.join(content, folder)
    found = set()
    for dirpath, _, files in os.walk(root):
        for name in files:
            if name.endswith(ext):
                found.add(os.path.relpath(os.path.join(dirpath, name), content))
    return found


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--content", default=os.path.join(os.path.dirname(HERE), "content"),
                        help="content folder to write into (default: the repository's content/)")
    parser.add_argument("--only", action="append", choices=PARTS,
                        help="make only this part (may be repeated)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                        help="parallel workers (default: number of CPUs)")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 if any file would change")
    parser.add_argument("--prune", action="store_true",
                        help="delete .png/.ogg files under sprites/ and audio/ that this "
                             "script no longer makes")
    args = parser.parse_args(argv)
    parts = set(args.only or PARTS)
    content = os.path.abspath(args.content)
    started = time.time()

    problems = catalog.check_catalog()
    problems += [f"item {it['id']!r} has no picture (draw_{it['id']} in items_art.py)"
                 for _, _, it in catalog.all_items() if it["id"] not in items_art.DRAW]
    if problems:
        print("make_content: the item tables have problems:", file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        return 2

    try:
        return make(args, parts, content, started)
    except (RuntimeError, KeyError, ValueError, OSError) as err:
        print(f"make_content: {err}", file=sys.stderr)
        return 2


def make(args, parts, content, started):
    outputs = {}
    if "sprites" in parts:
        jobs = sprite_jobs()
        with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            for result in pool.map(render_sprite, jobs):
                outputs.update(result)
        print(f"sprites: {len(outputs)} pictures rendered")

    if "audio" in parts:
        try:
            audio.require_tools()
        except audio.ToolMissing as err:
            print(f"make_content: {err}", file=sys.stderr)
            return 2
        jobs = audio_jobs()
        with tempfile.TemporaryDirectory(prefix="sf-content-") as stage:
            os.makedirs(os.path.join(stage, "_work"))
            with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
                for rel, data in pool.map(lambda j: run_audio_job(j, stage), jobs):
                    outputs[rel] = data
        print(f"audio: {len(jobs)} clips made")

    if "manifest" in parts:
        sizes = {}
        for rel in sorted(existing_files(content, "sprites", ".png") |
                          {p for p in outputs if p.endswith(".png")}):
            data = outputs.get(rel)
            if data is None:
                with open(os.path.join(content, rel), "rb") as f:
                    data = f.read(32)
            sizes[rel] = png_size(data)
        made = set(p for p in outputs if p.startswith("sprites/"))
        if "sprites" in parts:
            sizes = {p: s for p, s in sizes.items() if p in made}
        outputs["items.json"] = build_manifest(sizes)
        manifest = json.loads(outputs["items.json"])
        on_disk = existing_files(content, "sprites", ".png") | \
            existing_files(content, "audio", ".ogg")
        missing = sorted(p for p in set(referenced_paths(manifest))
                         if p not in outputs and p not in on_disk)
        if missing:
            print("make_content: the manifest names assets that are not made:", file=sys.stderr)
            for p in missing:
                print("  " + p, file=sys.stderr)
            return 2

    changed, same = [], 0
    for rel in sorted(outputs):
        path = os.path.join(content, rel)
        old = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old == outputs[rel]:
            same += 1
            continue
        changed.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            tmp = path + ".tmp"
            with open(tmp, "wb") as f:
                f.write(outputs[rel])
            os.replace(tmp, path)

    # The parts not remade here are checked by name: each file they would make is on disk.
    expected = set(outputs)
    expected.update(p for job in sprite_jobs() for p in sprite_paths(job))
    expected.update(job[1] for job in audio_jobs())
    on_disk = existing_files(content, "sprites", ".png") | existing_files(content, "audio", ".ogg")
    absent = sorted(p for p in expected - on_disk if p not in outputs)
    for rel in absent:
        print(f"  missing: {rel}")
    stale = sorted(on_disk - expected)
    for rel in stale:
        if args.prune and not args.check:
            os.remove(os.path.join(content, rel))
            print(f"removed stale {rel}")
        else:
            print(f"stale (not made any more; --prune removes it): {rel}")

    verb = "would change" if args.check else "written"
    print(f"{len(changed)} files {verb}, {same} unchanged, in {time.time() - started:.1f} s")
    if args.check and (changed or absent or stale):
        for rel in changed[:50]:
            print(f"  differs: {rel}")
        return 1

    totals = {}
    for folder in ("sprites", "audio"):
        total = 0
        for dirpath, _, files in os.walk(os.path.join(content, folder)):
            total += sum(os.path.getsize(os.path.join(dirpath, n)) for n in files)
        totals[folder] = total
    if not args.check:
        print("size: " + ", ".join(f"{k} {v / 1e6:.2f} MB" for k, v in totals.items()) +
              f", total {sum(totals.values()) / 1e6:.2f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
