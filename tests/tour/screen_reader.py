"""Reads and works the program's accessibility tree as a screen reader does,
through Debian's pyatspi. Every wait polls the tree until a deadline."""

import time

import pyatspi


class StepFailed(Exception):
    pass


def wait_for(what, probe, timeout):
    """Polls `probe` until it returns something true; its value, or
    StepFailed naming `what` after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except Exception as error:  # a node may vanish while it is read
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise StepFailed(f"{what}: not within {timeout} s{detail}")
        # The tree is polled, not waited on: a short pause between reads.
        time.sleep(0.05)


def role(node):
    return node.getRoleName()


def name(node):
    try:
        return node.name or ""
    except Exception:
        return ""


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def text_of(node):
    """The node's text: its text interface's contents, else its name."""
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return name(node)


def walk(node, depth=0, max_depth=60):
    if node is None or depth > max_depth:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1, max_depth)


def find_all(root, predicate, visible_only=True):
    found = []
    for node in walk(root):
        try:
            if visible_only and not showing(node):
                continue
            if predicate(node):
                found.append(node)
        except Exception:
            continue
    return found


def find(root, predicate, visible_only=True):
    items = find_all(root, predicate, visible_only)
    return items[0] if items else None


def named(label, roles=None):
    def predicate(node):
        return name(node) == label and (roles is None or role(node) in roles)
    return predicate


def application(app_name="vantelo"):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        child = desktop.getChildAtIndex(i)
        if child is not None and name(child) == app_name:
            return child
    return None


def centre(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def press(node):
    """Runs the node's first action (Press on buttons and rows)."""
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) in ("press", "Press", "click", "activate"):
            return actions.doAction(i)
    return actions.doAction(0)


def focused(node):
    try:
        return node.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False


def is_enabled(node):
    try:
        return node.getState().contains(pyatspi.STATE_ENABLED)
    except Exception:
        return False


def checked(node):
    try:
        return node.getState().contains(pyatspi.STATE_CHECKED)
    except Exception:
        return False


def dump(root, out, max_depth=60):
    """The tree as indented lines of role, name and text, for reading."""

    def visit(node, depth):
        if node is None or depth > max_depth:
            return
        try:
            text = text_of(node) if role(node) in ("text", "label", "entry", "password text") else ""
            flags = "" if showing(node) else " (hidden)"
            out.write(f"{'  ' * depth}{role(node)} '{name(node)}'"
                      + (f" text='{text}'" if text and text != name(node) else "") + flags + "\n")
            for i in range(node.childCount):
                visit(node.getChildAtIndex(i), depth + 1)
        except Exception as error:
            out.write(f"{'  ' * depth}<gone: {error}>\n")

    visit(root, 0)
