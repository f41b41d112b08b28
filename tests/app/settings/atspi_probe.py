#!/usr/bin/python3
"""Reads one program's windows through AT-SPI, as assistive tools do.

atspi_probe.py PID, then one command a line on standard input, each answered
by JSON lines and a line "end":
  tree                    every element: window, role, name, labelled-by, actions
  do ROLE<TAB>NAME<TAB>ACTION
                          does ACTION on the first element with that role and
                          name; answers {"done": true|false}
"""
import json
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# Debian's library names the action calls differently from newer ones.
warnings.filterwarnings("ignore", category=DeprecationWarning)

# The roles whose labels and actions the checks read; asking every element
# for them would cost a bus round trip each.
READ_ROLES = {"label", "push button", "check box", "page tab", "page tab list", "combo box", "text"}


def application(pid):
    # The program registers with the bus a moment after its first window.
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            child = desktop.get_child_at_index(index)
            if child is not None and child.get_process_id() == pid:
                return child
        time.sleep(0.1)
    return None


def walk(node, window=""):
    yield node, window
    is_application = node.get_role() == Atspi.Role.APPLICATION
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield from walk(child, child.get_name() if is_application else window)


def labelled_by(node):
    names = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [relation.get_target(k).get_name() for k in range(relation.get_n_targets())]
    return names


def actions(node):
    if "Action" not in node.get_interfaces():
        return []
    return [Atspi.Action.get_action_name(node, k) for k in range(Atspi.Action.get_n_actions(node))]


def main():
    app = application(int(sys.argv[1]))
    found = {}
    for command in sys.stdin:
        command = command.rstrip("\n")
        if app is None:
            print(json.dumps({"error": "the program is not on the accessibility bus"}))
        elif command == "tree":
            found.clear()
            for node, window in walk(app):
                role, name = node.get_role_name(), node.get_name()
                found.setdefault((role, name), node)
                element = {"window": window, "role": role, "name": name}
                if role in READ_ROLES:
                    element["labelledBy"] = labelled_by(node)
                    element["actions"] = actions(node)
                print(json.dumps(element, ensure_ascii=False))
        elif command.startswith("do "):
            role, name, action = command[3:].split("\t")
            node = found.get((role, name))
            names = actions(node) if node is not None else []
            if action in names:
                Atspi.Action.do_action(node, names.index(action))
            print(json.dumps({"done": action in names}))
        print("end", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
