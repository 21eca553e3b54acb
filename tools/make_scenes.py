#!/usr/bin/env python3
"""Make the default content pack's level scenes, the menu and the files they share
(animation controllers and clips, the end-of-level object template) from content/items.json.

The same manifest gives the same bytes on every run, so a re-run only rewrites what changed.
Standard library only.

    tools/make_scenes.py              write into content/
    tools/make_scenes.py --check      compare with what is there, write nothing
    tools/make_scenes.py --types-from build/debug/cli/seekfind
                                      also refresh tools/scenes/types.json from the game
                                      (with --check: fail if the copy is out of date)

Every type, field and operation written is checked against tools/scenes/types.json, the
output of `seekfind types`.
"""

import argparse
import json
import os
import subprocess
import sys

from scenes.common import dump, fail
from scenes.contract import Contract
from scenes.level import level_scene
from scenes.menu import menu_files
from scenes import minigames
from scenes.pictures import prop_files
from scenes.shared import shared_files

HERE = os.path.dirname(os.path.abspath(__file__))
TYPES = os.path.join(HERE, "scenes", "types.json")

# --- files ---------------------------------------------------------------------------------------

def all_files(manifest):
    files = shared_files()
    files.update(minigames.files())
    files.update(prop_files())
    files.update(menu_files(manifest))
    for level in manifest["levels"]:
        files[f"scenes/{level['scene']}.json"] = level_scene(manifest, level)
    return {path: dump(value) + "\n" for path, value in sorted(files.items())}


def check_assets(content, files):
    """Every asset path a generated file names must exist in the content folder."""
    missing = set()

    def walk(node):
        if isinstance(node, dict):
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)
        elif isinstance(node, str) and node.split("#")[0].endswith((".png", ".ogg", ".wav")):
            if not os.path.isfile(os.path.join(content, node.split("#")[0])):
                missing.add(node)

    for text in files.values():
        walk(json.loads(text))
    if missing:
        fail("missing assets: " + ", ".join(sorted(missing)))


def live_types(binary):
    try:
        run = subprocess.run([binary, "types"], capture_output=True, text=True, check=False)
    except OSError as e:
        fail(f"cannot run {binary}: {e}")
    if run.returncode != 0:
        fail(f"{binary} types failed: {run.stderr.strip()}")
    return run.stdout


def check_contract(types_path, files):
    try:
        contract = Contract.load(types_path)
    except (OSError, ValueError, KeyError) as e:
        fail(f"cannot read {types_path}: {e}")
    for rel, text in files.items():
        contract.check_file(rel, json.loads(text))
    if contract.problems:
        fail("written against types the game does not have (see seekfind types):\n  "
             + "\n  ".join(contract.problems))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--content", default=os.path.join(os.path.dirname(HERE), "content"),
                        help="content folder to read items.json from and write into")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 if any file would change")
    parser.add_argument("--types", default=TYPES,
                        help="the game's types (seekfind types) to check the scenes against")
    parser.add_argument("--types-from", metavar="SEEKFIND",
                        help="the game binary whose `types` output the --types file must be")
    args = parser.parse_args(argv)
    if args.types_from:
        live = live_types(args.types_from)
        try:
            with open(args.types, encoding="utf-8") as f:
                stored = f.read()
        except OSError:
            stored = None
        if stored != live:
            if args.check:
                fail(f"{os.path.relpath(args.types)} is not what `seekfind types` says now; "
                     f"run tools/make_scenes.py --types-from {args.types_from}")
            with open(args.types, "w", encoding="utf-8", newline="\n") as f:
                f.write(live)
            print(f"make_scenes: refreshed {os.path.relpath(args.types)}")
    content = os.path.abspath(args.content)
    manifest_path = os.path.join(content, "items.json")
    try:
        with open(manifest_path, encoding="utf-8") as f:
            manifest = json.load(f)
    except (OSError, ValueError) as e:
        fail(f"cannot read {manifest_path}: {e}")

    try:
        files = all_files(manifest)
    except KeyError as e:
        fail(f"{manifest_path}: a field the scenes need is missing: {e}")
    except (TypeError, ValueError, IndexError) as e:
        fail(f"{manifest_path}: a field has the wrong form: {e}")
    check_assets(content, files)
    check_contract(args.types, files)
    changed = []
    for rel, text in files.items():
        path = os.path.join(content, rel)
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        except OSError:
            pass
        changed.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    verb = "would change" if args.check else "wrote"
    print(f"make_scenes: {len(files)} files, {verb} {len(changed)}"
          + ("".join("\n  " + c for c in changed) if changed else ""))
    return 1 if args.check and changed else 0


if __name__ == "__main__":
    sys.exit(main())
