# Sourced before Wine runs: Wine writes file names and X window names in its
# locale's character set, and where none is set (a bare machine, env -i) the
# Chinese ones become "?" (a shortcut that is not there, a title no search
# finds). Only the character set is made UTF-8; the other categories, which
# the program under Wine takes its own locale from, stay as the caller set them.
if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
    if [ -n "${LC_ALL:-}" ]; then
        # LC_ALL would override LC_CTYPE: its value goes to the rest.
        export LANG="$LC_ALL"
        unset LC_ALL
    fi
    export LC_CTYPE=C.UTF-8
fi
