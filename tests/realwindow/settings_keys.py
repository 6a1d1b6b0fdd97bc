"""What the real-window tests of the settings share: the file the calculator
keeps them in, the settings window, and keys pressed one at a time."""

import os
import time

import end_to_end as e2e

# xvfb.sh gives every run a private XDG_CONFIG_HOME.
SETTINGS = os.path.join(os.environ["XDG_CONFIG_HOME"], "calculator", "calculator.conf")


def saved():
    """The settings file as it stands; empty while there is none."""
    try:
        with open(SETTINGS, encoding="utf-8") as settings:
            return settings.read()
    except FileNotFoundError:
        return ""


def settings_window():
    return e2e.xdotool_search("--name", "^設定$")


def keys(window, *names, pause=0.1):
    """Real key presses into `window`, each once it has the keyboard, `pause`
    seconds apart."""
    e2e.type_keys(window, "")
    for name in names:
        e2e.xdotool("key", "--clearmodifiers", name)
        if pause:
            time.sleep(pause)
