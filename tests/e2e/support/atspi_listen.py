#!/usr/bin/python3
# Hears what a screen reader hears from the program: listens on the accessibility bus (AT-SPI) of
# the session it is started in and writes each event of interest to stdout as one JSON line. It
# answers requests read from stdin, one JSON object a line, with one JSON line {"reply": ...}.
# Started by tests/e2e/support/accessibility_bus.mjs; uses Debian's python3-pyatspi.
#
# Events: {"event": type, "detail1", "name", "role", "description", "text", "any_data"}.
# Requests:
#   {"ask": "focused"}: the object that last took the focus (name, role, description, states,
#                       relations, and for text its text, the caret, the line at the caret and
#                       the innermost object holding the caret, at_caret: {name, role, states});
#   {"ask": "ping"}:    answered once the listener hears events.
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

EVENTS = [
    "object:state-changed:focused",
    "object:state-changed:expanded",
    "object:state-changed:showing",
    "focus:",
    "object:children-changed:add",
    "object:text-changed:insert",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
]

last_focused = None


def out(record):
    sys.stdout.write(json.dumps(record, ensure_ascii=False) + "\n")
    sys.stdout.flush()


def safe(getter, fallback=""):
    try:
        value = getter()
        return fallback if value is None else value
    except Exception:  # the object may be gone by the time it is read
        return fallback


def whole_text(obj):
    text = safe(obj.queryText, None)
    if text is None:
        return ""
    return safe(lambda: text.getText(0, -1))


def flat_text(obj, depth=0):
    """The text of an object with each embedded object's place taken by that object's text."""
    text = whole_text(obj)
    if depth > 8:
        return text
    children = [obj.getChildAtIndex(i) for i in range(safe(lambda: obj.childCount, 0))]
    if text == "":
        return " ".join(t for t in (flat_text(c, depth + 1) for c in children if c is not None) if t)
    if "\ufffc" not in text:
        return text
    parts = text.split("\ufffc")
    shown = parts[0]
    for index, part in enumerate(parts[1:]):
        child = children[index] if index < len(children) else None
        shown += (flat_text(child, depth + 1) if child is not None else "") + part
    return shown


def states_of(obj):
    return sorted(pyatspi.stateToString(s) for s in safe(lambda: obj.getState().getStates(), []))


def describe(obj, caret_holder=False):
    """What the bus tells of `obj`; with `caret_holder`, also the innermost object holding its caret."""
    if obj is None:
        return None
    record = {
        "name": safe(lambda: obj.name),
        "role": safe(obj.getRoleName),
        "description": safe(lambda: obj.description),
        "states": states_of(obj),
    }
    relations = {}
    for relation in safe(obj.getRelationSet, []):
        kind = safe(lambda: pyatspi.relationToString(relation.getRelationType()))
        targets = [relation.getTarget(i) for i in range(safe(relation.getNTargets, 0))]
        relations[kind] = [safe(lambda t=t: t.name) or whole_text(t) for t in targets]
    record["relations"] = relations
    text = safe(obj.queryText, None)
    if text is not None:
        record["text"] = safe(lambda: text.getText(0, -1))
        caret = safe(lambda: text.caretOffset, -1)
        record["caret"] = caret
        if caret >= 0:
            line = safe(lambda: text.getTextAtOffset(caret, pyatspi.TEXT_BOUNDARY_LINE_START), None)
            if line is not None:
                record["line"] = line[0]
            inner = innermost_at_caret(obj) if caret_holder else None
            if inner is not None:
                record["at_caret"] = {"name": safe(lambda: inner.name), "role": safe(inner.getRoleName), "states": states_of(inner)}
    return record


def innermost_at_caret(obj, depth=0):
    """The innermost object under `obj` whose own text holds the caret (None when none is)."""
    if depth > 8:
        return None
    for i in range(safe(lambda: obj.childCount, 0)):
        child = safe(lambda: obj.getChildAtIndex(i), None)
        text = safe(child.queryText, None) if child is not None else None
        if text is not None and safe(lambda: text.caretOffset, -1) >= 0:
            return innermost_at_caret(child, depth + 1) or child
    return None


def on_event(event):
    global last_focused
    source = event.source
    if event.type.startswith("object:state-changed:focused") and event.detail1:
        last_focused = source
    elif event.type.startswith("focus"):
        last_focused = source
    record = {"event": event.type, "detail1": event.detail1}
    record.update(describe(source) or {})
    record.pop("relations", None)
    any_data = event.any_data
    if isinstance(any_data, str):
        record["any_data"] = any_data
    elif any_data is not None and hasattr(any_data, "getRoleName"):
        record["any_data"] = {
            "name": safe(lambda: any_data.name),
            "role": safe(any_data.getRoleName),
            "text": flat_text(any_data),
        }
    out(record)


def on_request(channel, condition):
    line = sys.stdin.readline()
    if not line:
        pyatspi.Registry.stop()
        return False
    request = json.loads(line)
    ask = request.get("ask")
    if ask == "focused":
        out({"reply": describe(last_focused, caret_holder=True)})
    elif ask == "ping":
        out({"reply": "pong"})
    else:
        out({"reply": None, "error": f"unknown request {ask}"})
    return True


for kind in EVENTS:
    pyatspi.Registry.registerEventListener(on_event, kind)
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_request)
out({"ready": True})
pyatspi.Registry.start()
