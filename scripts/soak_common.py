# SPDX-License-Identifier: GPL-3.0-or-later
"""What every part of the soak shares: the failure it raises, its log line, and the two client
sizes of the program's window it works with."""

# The opening client size of the program and the size of the final check: tall, so that the
# cube, fitted to the width, stays well clear of the status line at the bottom.
OPENING_CLIENT = (480, 536)
CHECK_CLIENT = (480, 720)


class SoakFailure(Exception):
    pass


def log(message):
    print(f"soak: {message}", flush=True)
