#!/usr/bin/env bash
# Every place that shows the version says what debian/changelog says, read
# here with its own parser rather than the build's:
#   versions_agree.sh linux CHANGELOG CALCULATOR METAINFO MANPAGE
#     calculator --version, the metainfo's <releases> (every entry, newest
#     first, each described in English and Traditional Chinese) and the
#     manual page's header;
#   versions_agree.sh windows CHANGELOG CALCULATOR_EXE WINDRES
#     the version resource of calculator.exe.
# The About box shows the version --version prints (a window test checks it).
set -euo pipefail
kind="$1"
changelog="$2"
shift 2

fail() { echo "FAIL: $*"; exit 1; }

# "1.2.0 2026-12-25" for each entry, newest first.
releases=$(awk '
    /^[a-z0-9.+-]+ \(/ { version = $2; gsub(/[()]/, "", version) }
    /^ -- / { sub(/.*>  [A-Z][a-z][a-z], /, ""); print version, $1, $2, $3 }
' "$changelog" | while read -r version day month year; do
    echo "$version $(LC_ALL=C date -u -d "$day $month $year" +%F)"
done)
[ -n "$releases" ] || fail "no entry in $changelog"
read -r version date <<<"$releases"
echo "debian/changelog: $version of $date ($(wc -l <<<"$releases") releases)"

case "$kind" in
linux)
    calculator="$1" metainfo="$2" manpage="$3"
    printed=$("$calculator" --version)
    [ "$printed" = "calculator $version" ] || fail "--version prints '$printed', not 'calculator $version'"
    listed=$(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo" |
        sed 's/<release version="\([^"]*\)" date="\([^"]*\)"/\1 \2/')
    if [ "$listed" != "$releases" ]; then
        diff <(echo "$releases") <(echo "$listed") || true
        fail "the metainfo's releases are not the changelog's (< changelog, > metainfo)"
    fi
    # Each release: one description, with a Traditional Chinese paragraph.
    block=$(sed -n '/<releases>/,/<\/releases>/p' "$metainfo")
    count=$(wc -l <<<"$releases")
    for part in '<description>' '<p>' '<p xml:lang="zh-TW">'; do
        [ "$(grep -cF "$part" <<<"$block")" -eq "$count" ] ||
            fail "not every release of the metainfo has one $part"
    done
    # No link that does not resolve: no homepage yet, so no URL at all.
    if grep -nE 'https?://' "$metainfo"; then fail "the metainfo names a URL"; fi
    header=$(grep '^\.TH ' "$manpage")
    [ "$header" = ".TH CALCULATOR 1 \"$date\" \"calculator $version\" \"User Commands\"" ] ||
        fail "the manual page's header is '$header'"
    ;;
windows)
    exe="$1" windres="$2"
    resource=$("$windres" -i "$exe" -O rc 2>/dev/null) || fail "$windres cannot read $exe"
    numbers="${version//./, }, 0"
    for line in "FILEVERSION $numbers" "PRODUCTVERSION $numbers" \
        "VALUE \"FileVersion\", \"$version\"" "VALUE \"ProductVersion\", \"$version\""; do
        grep -qF "$line" <<<"$resource" || fail "calculator.exe's version resource has no '$line'"
    done
    ;;
*)
    echo "usage: versions_agree.sh linux|windows CHANGELOG ..." >&2
    exit 2
    ;;
esac
echo "PASS: every version shown is $version of $date"
