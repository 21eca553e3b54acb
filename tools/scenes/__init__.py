"""The scene generator's pieces; tools/make_scenes.py puts them together."""
