#!/usr/bin/python3
"""A Wayland display that accepts connections and never answers, as a hung
compositor does: listens on the Unix socket named by its argument, prints
"listening", and holds every connection open without a word until it is
killed."""

import socket
import sys

listener = socket.socket(socket.AF_UNIX)
listener.bind(sys.argv[1])
listener.listen(16)
print("listening", flush=True)
held = []
while True:
    connection, _ = listener.accept()
    held.append(connection)
