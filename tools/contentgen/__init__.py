"""Generator of the default content pack: placeholder pictures, spoken names and sounds."""
