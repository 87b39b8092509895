# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""What the design gives the program, as the end-to-end cases check it: the
windows' texts, the label-buttons' places in twips, the letter values and
the number a name comes to."""

TWIPS_PER_PIXEL = 15
# The frameless windows draw a 1-pixel border around their client area.
DRAWN_BORDER = 1

LETTER_VALUES = {
    "A": 1, "B": 2, "C": 3, "D": 4, "E": 5, "F": 8, "G": 3, "H": 5, "I": 1,
    "J": 1, "K": 2, "L": 3, "M": 4, "N": 5, "O": 7, "P": 8, "Q": 1, "R": 2,
    "S": 3, "T": 4, "U": 6, "V": 6, "W": 6, "X": 5, "Y": 1, "Z": 7, " ": 0,
}

OPENING_SENTENCES = {
    1: "Individualism is your outstanding characteristic.",
    2: "Tact is your outstanding characteristic.",
    3: "Youthfulness is your outstanding characteristic.",
    4: "Practicality is your outstanding characteristic.",
    5: "Change is your most outstanding characteristic.",
    6: "Domesticity is one of your outstanding characteristics.",
    7: "Deep thinking is your outstanding characteristic.",
    8: "Logic is your outstanding characteristic.",
    9: "Unselfishness is your outstanding characteristic.",
}

ABOUT_TEXT = ("Vantrel Dedadaveve\nVersion: 2.0\nCreated: January 2004\n"
              "Author: Perrow\nFreeware\n\nFor more freewares visit:\n")

TITLE = "VANTREL  DEDADAVEVE"
PROMPT = "Please Enter Full Name at your Birth :"
INTERPRETING = "Interpreting......."
NOTICE = "Please Enter a Valid Name !"
PRESS_ANY_KEY = "Press any key to Continue..."
RESULT_CAPTION = "INTERPRETATION RESULT - '{}'"

# The label-buttons of each window, by accessible name, with their places in
# the client area in twips (left, top, width, height).
BUTTONS = {
    "main": {"Okay": (1680, 2520, 735, 375), "About": (3600, 2520, 855, 375),
             "Exit": (5520, 2520, 735, 375)},
    "result": {"Again": (3000, 5520, 975, 495), "Exit": (4800, 5520, 735, 495)},
    "notice": {"Okay": (1920, 1440, 735, 375)},
    "about": {},
}
MAIN_BOX = (3480, 1560, 4095, 375)
# Each window's client area in twips (width, height).
CLIENT_TWIPS = {"main": (7815, 3420), "pause": (4680, 2490), "result": (8460, 6240),
                "notice": (4680, 2295), "about": (6060, 3630)}
# The result window's client area in pixels, and the title bar the program
# draws over it where Wayland leaves that to the client: 360 twips high,
# inside the drawn border.
RESULT_CLIENT = tuple(twips // TWIPS_PER_PIXEL for twips in CLIENT_TWIPS["result"])
DRAWN_TITLE_HEIGHT = 360 // TWIPS_PER_PIXEL
NAVY = (0x00, 0x00, 0x40)
ABOUT_TEXT_LABEL = (720, 600, 4935, 1935)


def personality_number(name):
    """The number of a name as shown in the box: letters and spaces count,
    characters outside ASCII are passed over."""
    total = sum(LETTER_VALUES.get(ch, 0) for ch in name.upper() if ord(ch) < 128)
    return 0 if total == 0 else 1 + (total - 1) % 9
