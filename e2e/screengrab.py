# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""A window's pixels read from the X server fast enough to follow its
flashing: XGetImage through the X library (ctypes) on one connection, and
relative luminance taken on a grid of points."""

import ctypes
import ctypes.util

Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(-1).value


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# The handler for the whole process, kept for as long as it lives: a request
# about a window that has gone fails, and its call returns nothing.
IGNORE_ERRORS = ERROR_HANDLER(lambda display, event: 0)


def linear(channel):
    """An sRGB channel's share of light, 0 to 1."""
    channel /= 255
    return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4


# Each channel's part in relative luminance (Rec. 709 weights), by value.
RED = [0.2126 * linear(v) for v in range(256)]
GREEN = [0.7152 * linear(v) for v in range(256)]
BLUE = [0.0722 * linear(v) for v in range(256)]


class WindowGrabber:
    """One window's contents, its own area without a frame, grabbed again
    and again on one connection. A window that has gone gives None: the X
    library's default handler would end the process on the error."""

    def __init__(self, xid, width, height):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11 = self.x11
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        x11.XSetErrorHandler.restype = ctypes.c_void_p
        x11.XSetErrorHandler.argtypes = [ERROR_HANDLER]
        x11.XSetErrorHandler(IGNORE_ERRORS)
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display to grab from")
        self.xid, self.width, self.height = xid, width, height

    def grid(self, step):
        """The points sampled: the middle of each step x step square."""
        return range(step // 2, self.width, step), range(step // 2, self.height, step)

    def luminance(self, step):
        """The relative luminance at each grid point, row by row, or None
        once the window has gone."""
        image = self.x11.XGetImage(self.display, self.xid, 0, 0, self.width, self.height,
                                   ALL_PLANES, Z_PIXMAP)
        if not image:
            return None
        try:
            fields = image.contents
            if fields.bits_per_pixel != 32 or fields.red_mask != 0xFF0000 or \
                    fields.blue_mask != 0xFF or fields.byte_order != 0:
                raise RuntimeError("a visual this grabber does not read: {} bits, masks {:x} "
                                   "{:x} {:x}, byte order {}".format(
                                       fields.bits_per_pixel, fields.red_mask,
                                       fields.green_mask, fields.blue_mask, fields.byte_order))
            line = fields.bytes_per_line
            data = ctypes.string_at(fields.data, line * fields.height)
        finally:
            self.x11.XDestroyImage(image)
        xs, ys = self.grid(step)
        first, last, stride = xs.start * 4, xs.stop * 4, step * 4
        values = []
        for y in ys:
            row = y * line
            # Blue, green, red: the bytes of each pixel, lowest first.
            blues = data[row + first:row + last:stride]
            greens = data[row + first + 1:row + last:stride]
            reds = data[row + first + 2:row + last:stride]
            values.extend(RED[r] + GREEN[g] + BLUE[b] for r, g, b in zip(reds, greens, blues))
        return values

    def close(self):
        if self.display:
            self.x11.XCloseDisplay(self.display)
            self.display = None
