#!/usr/bin/python3
"""Lists the accessible tree of the running Sillonet window and checks that a
screen reader finds every control by its French name."""
import sys
import time

import pyatspi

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


def walk(node, depth, names):
    try:
        name, role = node.name, node.getRoleName()
    except Exception:
        return
    print("  " * depth + f"{role}: {name!r}")
    if name:
        names.add(name)
    for child in node:
        if child is not None:
            walk(child, depth + 1, names)


def main():
    app = find_app(time.time() + 20)
    if app is None:
        print("FAIL: the program never showed up on the accessibility bus")
        return 1
    time.sleep(1)
    names = set()
    walk(app, 0, names)
    missing = sorted(EXPECTED - names)
    if missing:
        print("FAIL: no accessible object named", ", ".join(missing))
        return 1
    print("ok: every control is named")
    return 0


if __name__ == "__main__":
    sys.exit(main())
