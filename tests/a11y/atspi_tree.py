#!/usr/bin/python3
"""Lists the accessible tree of the running Sillonet window and checks that a
screen reader finds every control by its French name."""
import sys
import time

import pyatspi

TOOL_BAR = "Barre d'outils"
EXPECTED = {
    "Nouvelle playlist", "Imprimer la playlist", "Enregistrer la playlist",
    "Copier la playlist", "Aide", "Quitter", "Numéro", "Fichier",
    "Playlist des pistes", "Fichier mp3", "Fichier wma", "Fichier wav",
}


def find_app(deadline):
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == "sillonet":
                return app
        time.sleep(0.2)
    return None


def walk(node, depth, names, roles, lines):
    try:
        name, role = node.name, node.getRoleName()
    except Exception:
        return
    lines.append("  " * depth + f"{role}: {name!r}")
    if name:
        names.add(name)
        roles.setdefault(name, role)
    kids = [child for child in node if child is not None]
    if name == TOOL_BAR:
        roles[TOOL_BAR + " > "] = [child.getRoleName() for child in kids]
    for child in kids:
        walk(child, depth + 1, names, roles, lines)


def check_tool_bar(roles):
    """The tool bar is announced as one, and between its buttons a screen
    reader meets separators, not anonymous frames."""
    if roles.get(TOOL_BAR) != "tool bar":
        return f"{TOOL_BAR!r} is a {roles.get(TOOL_BAR)!r}, not a tool bar"
    inside = roles.get(TOOL_BAR + " > ", [])
    if inside.count("push button") != 6:
        return f"the tool bar holds {inside}, not six buttons"
    strays = [role for role in inside if role not in ("push button", "separator")]
    if strays:
        return f"the tool bar also holds {strays}"
    return None


def main():
    app = find_app(time.time() + 20)
    if app is None:
        print("FAIL: the program never showed up on the accessibility bus")
        return 1
    # The window may still be putting its controls on the bus: read the tree
    # again until every expected name is there, or the time is up.
    deadline = time.time() + 20
    while True:
        names, roles, lines = set(), {}, []
        walk(app, 0, names, roles, lines)
        missing = sorted(EXPECTED - names)
        if not missing or time.time() >= deadline:
            break
        time.sleep(0.2)
    print("\n".join(lines))
    if missing:
        print("FAIL: no accessible object named", ", ".join(missing))
        return 1
    print("ok: every control is named")
    fault = check_tool_bar(roles)
    if fault:
        print("FAIL:", fault)
        return 1
    print("ok: the tool bar is a tool bar, with separators between its groups")
    return 0


if __name__ == "__main__":
    sys.exit(main())
