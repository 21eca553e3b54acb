"""The contract between the scenes written here and the game's code: every component type, field,
record field, enumeration value and operation a generated file names must be one the game
registers. The game's side is `seekfind types`, kept in tools/scenes/types.json; a CTest compares
that copy with the live command, so the two cannot drift apart."""

import json

TRANSFORMS = {"transform": "Transform", "rect": "RectTransform"}


class Contract:
    def __init__(self, catalog):
        self.types = catalog["types"]
        self.enums = catalog["enums"]
        self.problems = []

    @staticmethod
    def load(path):
        with open(path, encoding="utf-8") as f:
            return Contract(json.load(f))

    def check_file(self, rel, document):
        if not isinstance(document, dict) or "objects" not in document:
            return  # animation controllers and clips are not scene files
        for i, o in enumerate(document["objects"]):
            self._object(f"{rel}: {o.get('id', i)}", o)

    def _problem(self, where, text):
        self.problems.append(f"{where}: {text}")

    def _object(self, where, o):
        for key, type_name in TRANSFORMS.items():
            if key in o:
                self._fields(f"{where}.{key}", type_name, o[key])
        for i, c in enumerate(o.get("components", ())):
            name = c.get("type")
            at = f"{where}.components[{i}] ({name})"
            t = self.types.get(name)
            if t is None or not t["component"]:
                self._problem(at, f"no component type {name!r}")
                continue
            if not t.get("creatable", False):
                self._problem(at, f"component type {name!r} cannot be created")
            self._fields(at, name, c.get("fields", {}))
        for child in o.get("children", ()):
            self._object(f"{where}/{child.get('id', child.get('name'))}", child)

    def _fields(self, where, type_name, fields):
        t = self.types.get(type_name)
        if t is None:
            self._problem(where, f"no type {type_name!r}")
            return
        for name, value in fields.items():
            field = t["fields"].get(name)
            if field is None:
                self._problem(where, f"{type_name} has no field {name!r}")
            else:
                self._value(f"{where}.{name}", field, value)

    def _value(self, where, field, value):
        kind = field["kind"]
        if value is None:
            return
        if kind == "list" and isinstance(value, list):
            for i, v in enumerate(value):
                self._value(f"{where}[{i}]", field["element"], v)
        elif kind == "record" and isinstance(value, dict):
            self._fields(where, field["type"], value)
        elif kind == "enum" and isinstance(value, str):
            values = self.enums.get(field["enum"], ())
            if value not in values:
                self._problem(where, f"{value!r} is not one of {field['enum']}: "
                                     + ", ".join(values))
        elif kind == "event" and isinstance(value, list):
            for i, call in enumerate(value):
                self._call(f"{where}[{i}]", call)

    def _call(self, where, call):
        target = call.get("target", "")
        type_name = call.get("type") or (target.split(":", 1)[1] if ":" in target else None)
        t = self.types.get(type_name)
        if t is None:
            self._problem(where, f"no component type {type_name!r}")
        elif call.get("op") not in t["operations"]:
            self._problem(where, f"{type_name} has no operation {call.get('op')!r}")
