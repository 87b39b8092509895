# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""WCAG 2.x's general flashes counted in what a window shows, grabbed 40
times a second: a flash is a pair of opposing changes of relative luminance
of 0.10 or more where the darker state is below 0.80, and more than three in
any one second over more than a quarter of 341 x 256 pixels is too many."""

import time

from checks import CaseFailure, check, wait_for

FRAMES_PER_SECOND = 40
GRID = 8
# WCAG 2.x: a change of relative luminance that counts, and the darker
# state below which it does.
CHANGE = 0.10
DARKER_BELOW = 0.80
# More than three flashes, six opposing changes, in one second...
MOST_CHANGES_A_SECOND = 6
# ...over more than a quarter of 341 x 256 px, the 10 degrees of the
# visual field at a usual distance from a 1024 x 768 screen.
MOST_FLASHING_AREA = 341 * 256 / 4


class Recording:
    """The luminance of each grid point of one window, frame by frame, with
    the time of each frame."""

    def __init__(self, kind):
        self.kind = kind
        self.times = []
        self.frames = []
        self.columns = 1

    def record(self, grabber, seconds, at_least=2):
        """Grabs at 40 frames a second for that long, or until the window
        is gone."""
        self.columns = len(grabber.grid(GRID)[0])
        start = time.monotonic()
        due = start
        while True:
            now = time.monotonic()
            if now - start >= seconds:
                break
            frame = grabber.luminance(GRID)
            if frame is None:
                break
            self.times.append(now - start)
            self.frames.append(frame)
            due += 1 / FRAMES_PER_SECOND
            pause = due - time.monotonic()
            if pause > 0:
                time.sleep(pause)
            else:
                due = time.monotonic()  # late frames do not pile up
        check(len(self.frames) >= at_least, "{} frames of {}".format(
            len(self.frames), self.kind))
        return self

    def rate(self):
        span = self.times[-1] - self.times[0] if self.times else 0
        return (len(self.times) - 1) / span if span > 0 else 0.0

    def points(self):
        return len(self.frames[0]) if self.frames else 0

    def series(self, point):
        return [frame[point] for frame in self.frames]

    def changes(self, point):
        """The times of the point's opposing changes: each of 0.10 or more
        from the last extreme, in the other direction from the one before,
        with the darker state below 0.80."""
        values = self.series(point)
        extreme = values[0]
        direction = 0
        times = []
        for at, value in zip(self.times, values):
            step = value - extreme
            if direction and step * direction > 0:
                extreme = value  # further the same way: the extreme moves
            elif abs(step) >= CHANGE and min(value, extreme) < DARKER_BELOW:
                direction = 1 if step > 0 else -1
                extreme = value
                times.append(at)
        return times

    def changed_points(self):
        """The points whose luminance changed by 0.10 or more, with the most
        they changed by."""
        changed = {}
        for point in range(self.points()):
            values = self.series(point)
            spread = max(values) - min(values)
            if spread >= CHANGE:
                changed[point] = spread
        return changed

    def place(self, point):
        """Where a point is in the window, in pixels."""
        return (point % self.columns) * GRID + GRID // 2, (point // self.columns) * GRID + GRID // 2


def flash_report(recording):
    """What WCAG's general-flash rule finds in a recording: flashes a second
    at each point, and the one-second spans with too many flashes over too
    large an area."""
    changes = [recording.changes(point) for point in range(recording.points())]
    duration = recording.times[-1] - recording.times[0]
    per_second = [len(times) / 2 / duration for times in changes]
    cell = GRID * GRID
    spans = [start for start in recording.times if start + 1 <= recording.times[-1]]
    areas = []
    for start in spans:
        flashing = sum(1 for times in changes
                       if sum(1 for at in times if start <= at < start + 1) > MOST_CHANGES_A_SECOND)
        areas.append(flashing * cell)
    failing = sum(1 for area in areas if area > MOST_FLASHING_AREA)
    return {
        "frames": len(recording.frames),
        "rate": recording.rate(),
        "points": recording.points(),
        "flashing points": sum(1 for rate in per_second if rate > 0),
        "mean flashes a second": sum(per_second) / len(per_second),
        "most flashes a second": max(per_second),
        "spans": len(spans),
        "failing spans": failing,
        "largest area": max(areas) if areas else 0,
    }


def describe_flashes(report):
    return ("{frames} frames at {rate:.1f} a second, {flashing points} of {points} points flash, "
            "{mean flashes a second:.2f} flashes a second a point on average and "
            "{most flashes a second:.2f} at most; in {failing spans} of {spans} one-second spans "
            "more than three flashes cover more than a quarter of 341 x 256 px (at most "
            "{largest area} px)".format(**report))


def settled(grabber, what):
    """Waits until two frames a fifth of a second apart are the same: the
    window drawn, its focus and colours come to rest."""
    def probe():
        first = grabber.luminance(GRID)
        time.sleep(0.2)
        return (True if first is not None and first == grabber.luminance(GRID) else None,
                "{} still changing".format(what))

    wait_for("{} to come to rest".format(what), probe)


def points_inside(grabber, rect):
    """The grid points inside a rectangle of the window, in pixels."""
    left, top, width, height = rect
    xs, ys = grabber.grid(GRID)
    return {row * len(xs) + column for row, y in enumerate(ys) for column, x in enumerate(xs)
            if left <= x < left + width and top <= y < top + height}


def name_box(box_twips, border, twips_per_pixel):
    """The name box in the main window, in pixels, where the caret is."""
    left, top, width, height = (round(v / twips_per_pixel) for v in box_twips)
    return left + border, top + border, width, height


def check_still(recording, what, caret=frozenset()):
    """No point changed by 0.10 or more, but those where a caret may be."""
    changed = recording.changed_points()
    beside_caret = {point: spread for point, spread in changed.items() if point not in caret}
    in_box = " ({} where the caret is)".format(len(changed) - len(beside_caret)) if caret else ""
    print("    {}: {} frames at {:.1f} a second, {} of {} points changed by 0.10 or more{}".format(
        what, len(recording.frames), recording.rate(), len(changed), recording.points(), in_box))
    if beside_caret:
        point = max(beside_caret, key=beside_caret.get)
        raise CaseFailure("in {} {} points changed, most the one at {} by {:.2f}".format(
            what, len(beside_caret), recording.place(point), beside_caret[point]))
