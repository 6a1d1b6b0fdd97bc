#!/usr/bin/python3
"""A display that accepts connections and never answers, as a dead SSH X
tunnel does: listens on a free high loopback port, prints the X display
number that reaches it (port - 6000), and holds every connection open
without a word until it is killed."""

import socket

listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(16)
print(listener.getsockname()[1] - 6000, flush=True)
held = []
while True:
    connection, _ = listener.accept()
    held.append(connection)
