#!/usr/bin/env bash
# Creates the Wine prefix PREFIX the first time, and gives its Windows the
# window's font and the captions' Chinese glyphs as font files, as a Windows
# machine has them: Wine draws with them, and the offscreen platform of the
# window tests reads that folder. Wine's own MS Sans Serif is a bitmap font,
# which Qt does not list; Wine draws it with Liberation Sans instead.
#   prepare_prefix.sh PREFIX
set -euo pipefail
export WINEPREFIX="$(realpath -m "$1")" WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix $WINEPREFIX"
    /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
fi
fonts="$WINEPREFIX/drive_c/windows/Fonts"
added=""
for font in /usr/share/wine/fonts/ms_sans_serif.ttf /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc; do
    [ -e "$fonts/$(basename "$font")" ] && continue
    mkdir -p "$fonts"
    ln -s "$font" "$fonts/"
    added=1
done
# Wine lists a font file of that folder once its update has registered it.
if [ -n "$added" ]; then /usr/lib/wine/wine64 wineboot --update >/dev/null 2>&1; fi
if ! grep -q '"MS Sans Serif"="Liberation Sans"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS Sans Serif' \
        /d 'Liberation Sans' /f >/dev/null 2>&1
fi
