"""What the program shows through the desktop's accessibility interface (AT-SPI), as JSON on
standard output, for the end-to-end tests (support/desktop_accessibility.mjs). The bus is the one
AT_SPI_BUS_ADDRESS names. One argument says what to read:

  menu     the menu bar: [{name, selected, items: [{name, selected, enabled}]}], left to right
  page     the page: {title, focused: {role, name} or null, alerts: [text]}, its document's title,
           what has the keyboard focus in it, and the texts of its alerts (role alert) that show
"""

import json
import sys

import pyatspi


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def find(node, role, skip=()):
    """The accessibles of `role` under `node`, depth first, not looking inside roles `skip`."""
    found = []
    pending = [node]
    while pending:
        current = pending.pop()
        name = current.getRoleName()
        if name == role:
            found.append(current)
            continue
        if name in skip:
            continue
        pending.extend(reversed(list(children(current))))
    return found


def selected(node):
    return node.getState().contains(pyatspi.STATE_SELECTED)


def menu_bar(apps):
    bars = [bar for app in apps for bar in find(app, "menu bar", skip=("document web",))]
    return [
        {
            "name": menu.name,
            "selected": selected(menu),
            "items": [
                {"name": item.name, "selected": selected(item), "enabled": item.getState().contains(pyatspi.STATE_SENSITIVE)}
                for item in children(menu)
                if item.getRoleName() != "separator"
            ],
        }
        for bar in bars
        for menu in children(bar)
    ]


def text_of(node):
    """The text the accessible and those under it show, its spaces run together."""
    parts = []
    pending = [node]
    while pending:
        current = pending.pop()
        try:
            text = current.queryText()
            parts.append(text.getText(0, text.characterCount).replace("\ufffc", " "))
        except NotImplementedError:
            parts.append(current.name or "")
        pending.extend(reversed(list(children(current))))
    return " ".join(" ".join(parts).split())


def alert_text(alert):
    """What an alert says: its text, which WebKit gives to the live region around the alert when
    the alert has no text of its own."""
    holder = alert
    while holder is not None and "Text" not in holder.get_interfaces():
        holder = holder.parent
    return text_of(holder if holder is not None else alert)


def page(apps):
    documents = [document for app in apps for document in find(app, "document web")]
    if not documents:
        return None
    document = documents[0]
    focused = None
    alerts = []
    pending = [document]
    while pending:
        current = pending.pop()
        state = current.getState()
        role = current.getRoleName()
        if state.contains(pyatspi.STATE_FOCUSED):
            focused = {"role": role, "name": current.name}
        if role == "notification" and state.contains(pyatspi.STATE_SHOWING):
            alerts.append(alert_text(current))
        pending.extend(reversed(list(children(current))))
    return {"title": document.name, "focused": focused, "alerts": alerts}


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    apps = list(children(desktop))
    readers = {"menu": menu_bar, "page": page}
    json.dump(readers[sys.argv[1]](apps), sys.stdout)


main()
