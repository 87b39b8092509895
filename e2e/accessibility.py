# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The program's windows as assistive technology reads them, over the
accessibility bus (pyatspi)."""

import pyatspi
from gi.repository import Atspi, GLib

from checks import check
from design import INTERPRETING, NOTICE, PRESS_ANY_KEY, TITLE


class Window:
    """One shown window of the program, as assistive technology reads it."""

    def __init__(self, accessible):
        self.accessible = accessible
        self.name = accessible.name or ""
        self.labels = []
        self.buttons = {}
        self.links = {}
        self.entries = []
        self._collect(accessible)
        texts = set(self.labels)
        if TITLE in texts:
            self.kind = "main"
        elif INTERPRETING in texts:
            self.kind = "interpreting"
        elif NOTICE in texts:
            self.kind = "notice"
        elif PRESS_ANY_KEY in texts:
            self.kind = "about"
        elif self.name.startswith("INTERPRETATION RESULT - "):
            self.kind = "result"
        else:
            self.kind = "unknown"
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.extents = (extents.x, extents.y, extents.width, extents.height)
        self.xid = None

    def _collect(self, node):
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is None:
                continue
            role = child.getRole()
            if role == pyatspi.ROLE_LABEL:
                self.labels.append(child.name or "")
            elif role == pyatspi.ROLE_PUSH_BUTTON:
                self.buttons[child.name or ""] = child
            elif role == pyatspi.ROLE_LINK:
                self.links[child.name or ""] = child
            elif role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
                self.entries.append(child)
            self._collect(child)

    def entry_text(self):
        check(len(self.entries) == 1, "{} has {} entry boxes".format(self.kind, len(self.entries)))
        text = self.entries[0].queryText()
        return text.getText(0, -1)

    def entry_focused(self):
        return self.entries[0].getState().contains(pyatspi.STATE_FOCUSED)

    def describe(self):
        return "{}({!r}, labels={!r}, buttons={!r})".format(
            self.kind, self.name, self.labels, sorted(self.buttons))

    def text_label(self, prefix):
        for label in self.labels:
            if label.startswith(prefix):
                return label
        return None


class Desktop:
    """The accessibility view of the desktop: one connection for the whole
    run, read live on every query rather than from a cache that lags."""

    def __init__(self):
        self.root = pyatspi.Registry.getDesktop(0)
        self.root.set_cache_mask(Atspi.Cache.NONE)

    def application(self, pid):
        for index in range(self.root.childCount):
            app = self.root.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == pid:
                    app.set_cache_mask(Atspi.Cache.NONE)
                    return app
            except GLib.Error:  # gone from the bus meanwhile
                continue
        return None
