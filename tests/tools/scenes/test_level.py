#!/usr/bin/env python3
"""The level scene generator refuses a picture that puts something a child taps where the
next-level arrow or the more-games button appears at the end of the level."""

import copy
import json
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

from scenes import layouts, level, minigames  # noqa: E402


def manifest():
    with open(os.path.join(ROOT, "content", "items.json"), encoding="utf-8") as f:
        return json.load(f)


class EndCornersTest(unittest.TestCase):
    def setUp(self):
        self.manifest = manifest()
        self.level2 = next(lv for lv in self.manifest["levels"] if lv["number"] == 2)
        self.saved = layouts.LAYOUTS[2]
        self.addCleanup(layouts.LAYOUTS.__setitem__, 2, self.saved)

    def with_item_at(self, item_id, point):
        picture = copy.deepcopy(self.saved)
        spot = next(s for s in picture[0]["items"] if s["item"] == item_id)
        spot["at"] = point
        layouts.LAYOUTS[2] = picture

    def refusal(self):
        with self.assertRaises(SystemExit) as caught:
            level.level_scene(self.manifest, self.level2)
        return str(caught.exception)

    def test_the_level_as_laid_out_is_accepted(self):
        scene = level.level_scene(self.manifest, self.level2)
        self.assertEqual(scene["name"], self.level2["scene"])

    def test_an_item_in_a_corner_is_refused_by_name(self):
        panel_top = level.PANEL_MARGIN + self.manifest["sprites"][self.level2["panel"]][1]
        arrow_at, _ = level.end_corners(panel_top)
        cases = [
            # item, where, the corner the message names
            ("apple", arrow_at, "the arrow's corner"),
            ("butterfly", level.MORE_AT, "the more-games corner"),
            # Only the margin round the button: still too close to tap safely.
            ("bee", (level.MORE_AT[0] - level.MORE_SIZE / 2 - 90, level.MORE_AT[1]),
             "the more-games corner"),
        ]
        for item_id, point, corner in cases:
            with self.subTest(item=item_id, corner=corner):
                self.with_item_at(item_id, point)
                message = self.refusal()
                self.assertIn("level 2:", message)
                self.assertIn(f"'{item_id}'", message)
                self.assertIn(f"lies in {corner}", message)

    def test_every_offender_is_named_in_one_message(self):
        picture = copy.deepcopy(self.saved)
        for spot in picture[0]["items"]:
            if spot["item"] in ("apple", "bee"):
                spot["at"] = level.MORE_AT
        layouts.LAYOUTS[2] = picture
        message = self.refusal()
        self.assertIn("'apple'", message)
        self.assertIn("'bee'", message)

    def test_a_mini_game_the_level_ends_on_keeps_the_corners_clear_too(self):
        # The pond choir covers level 3's picture; its last singer moved under the arrow.
        level3 = next(lv for lv in self.manifest["levels"] if lv["number"] == 3)
        saved = list(minigames.SINGER_X)
        self.addCleanup(setattr, minigames, "SINGER_X", saved)
        level.level_scene(self.manifest, level3)
        minigames.SINGER_X = saved[:-1] + [1760]
        with self.assertRaises(SystemExit) as caught:
            level.level_scene(self.manifest, level3)
        message = str(caught.exception)
        self.assertIn("level 3, its mini game:", message)
        self.assertIn("'pcFrog5'", message)
        self.assertIn("lies in the arrow's corner", message)


if __name__ == "__main__":
    unittest.main()
