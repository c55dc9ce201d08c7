"""Rewrites a JSON file with as small a text change as possible: every value that is the same
as before keeps its original text (and its author's layout); only changed values are written
anew, in the file's indentation style."""
import json
import re

_WS = re.compile(r"[ \t\n\r]*")


class _Node:
    def __init__(self, value, start, end, children=None):
        self.value, self.start, self.end = value, start, end
        self.children = children  # dict key -> node, or list of nodes


def _parse(text, i):
    i = _WS.match(text, i).end()
    c = text[i]
    if c == "{":
        start, i, kids, value = i, i + 1, {}, {}
        i = _WS.match(text, i).end()
        if text[i] == "}":
            return _Node(value, start, i + 1, kids), i + 1
        while True:
            i = _WS.match(text, i).end()
            key, i = json.decoder.scanstring(text, i + 1)
            i = _WS.match(text, i).end() + 1  # the colon
            node, i = _parse(text, i)
            kids[key], value[key] = node, node.value
            i = _WS.match(text, i).end()
            if text[i] == "}":
                return _Node(value, start, i + 1, kids), i + 1
            i += 1  # the comma
    if c == "[":
        start, i, kids = i, i + 1, []
        i = _WS.match(text, i).end()
        if text[i] == "]":
            return _Node([], start, i + 1, kids), i + 1
        while True:
            node, i = _parse(text, i)
            kids.append(node)
            i = _WS.match(text, i).end()
            if text[i] == "]":
                return _Node([k.value for k in kids], start, i + 1, kids), i + 1
            i += 1
    value, end = json.JSONDecoder().raw_decode(text, i)
    return _Node(value, i, end), end


def _line_indent(text, pos):
    line_start = text.rfind("\n", 0, pos) + 1
    return len(text[line_start:pos]) - len(text[line_start:pos].lstrip(" "))


def _fresh(value, indent, step):
    out = json.dumps(value, indent=step)
    return out.replace("\n", "\n" + " " * indent)


def _render(text, node, value, indent, step):
    if node is not None and node.value == value:
        return text[node.start:node.end]
    if node is None or type(node.value) is not type(value) or not isinstance(value, (dict, list)):
        return _fresh(value, indent, step)
    pad = " " * (indent + step)
    if isinstance(value, dict):
        if not value:
            return "{}"
        parts = []
        for key, v in value.items():
            kid = node.children.get(key)
            parts.append(pad + json.dumps(key) + ": " + _render(text, kid, v, indent + step, step))
        return "{\n" + ",\n".join(parts) + "\n" + " " * indent + "}"
    if not value:
        return "[]"
    # Unchanged items keep their text; an item is matched to an old one equal to it, else to
    # the old item at its place.
    parts = []
    olds = list(node.children)
    for i, v in enumerate(value):
        kid = next((k for k in olds if k.value == v), None)
        if kid is None and i < len(olds):
            kid = olds[i]
        parts.append(pad + _render(text, kid, v, indent + step, step))
    return "[\n" + ",\n".join(parts) + "\n" + " " * indent + "]"


def rewrite(path, change, step=1):
    """Calls change(document) on the parsed file and writes it back with a minimal text diff."""
    with open(path) as f:
        text = f.read()
    root, _ = _parse(text, 0)
    document = json.loads(text)
    change(document)
    out = _render(text, root, document, 0, step)
    trailing = text[len(text.rstrip()):]
    with open(path, "w") as f:
        f.write(out + trailing)
