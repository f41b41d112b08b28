# Finds the accessible element of that name with an action, through AT-SPI
# (the accessibility bus of the session), and does its first action: the
# way a screen reader presses a button. Prints PRESSED, or NOT FOUND.
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def find(node, name):
    try:
        count = node.get_child_count()
    except Exception:
        return None
    for index in range(count):
        child = node.get_child_at_index(index)
        if child is None:
            continue
        if child.get_name() == name and "Action" in child.get_interfaces():
            return child
        found = find(child, name)
        if found is not None:
            return found
    return None


def main():
    name = sys.argv[1]
    deadline = time.time() + float(sys.argv[2] if len(sys.argv) > 2 else 15)
    while time.time() < deadline:
        element = find(Atspi.get_desktop(0), name)
        if element is not None:
            print("ROLE", element.get_role_name(), flush=True)
            element.do_action(0)
            print("PRESSED", flush=True)
            return 0
        time.sleep(0.3)
    print("NOT FOUND", flush=True)
    return 1


sys.exit(main())
