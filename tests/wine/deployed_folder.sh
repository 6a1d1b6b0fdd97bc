#!/usr/bin/env bash
# The deployed folder holds every DLL that calculator.exe loads, directly or
# through another DLL, except Windows' own; the program is a windowed one
# with its icon; the platform plugin and the translation are in place.
#   deployed_folder.sh FOLDER OBJDUMP
set -euo pipefail
folder="$1"
objdump="$2"
fail() { echo "FAIL: $*"; exit 1; }

headers=$("$objdump" -p "$folder/calculator.exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "calculator.exe is not a windowed program"
# Resource types sit at the top level of the resource directory: 3 the
# icon images, 14 (0xe) the icon group Explorer shows.
for type in 000003 00000e; do
    grep -Eq "^[0-9a-f]+   Entry: ID: 0x$type," <<<"$headers" ||
        fail "calculator.exe has no icon resource (type 0x$type)"
done
for file in platforms/qwindows.dll translations/qtbase_zh_TW.qm; do
    [ -f "$folder/$file" ] || fail "$file is missing"
done

# Windows' own DLLs, which every machine has (the API sets and the C runtime
# among them).
is_system() {
    case "${1,,}" in
        api-ms-win-* | ext-ms-* | kernel32.dll | user32.dll | gdi32.dll | shell32.dll | \
            ole32.dll | oleaut32.dll | advapi32.dll | msvcrt.dll | ws2_32.dll | winmm.dll | \
            comdlg32.dll | imm32.dll | uxtheme.dll | dwmapi.dll | shlwapi.dll | version.dll | \
            netapi32.dll | userenv.dll | mpr.dll | authz.dll | d3d9.dll | d3d11.dll | \
            dxgi.dll | dwrite.dll | d2d1.dll | setupapi.dll | wtsapi32.dll | comctl32.dll | \
            ntdll.dll | crypt32.dll | secur32.dll | bcrypt.dll | rpcrt4.dll | winspool.drv | \
            shcore.dll | opengl32.dll | gdiplus.dll | cfgmgr32.dll) return 0 ;;
    esac
    return 1
}

declare -A seen
pending=("$folder/calculator.exe" "$folder"/platforms/*.dll "$folder"/styles/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
    file="${pending[0]}"
    pending=("${pending[@]:1}")
    while read -r dll; do
        [ -n "$dll" ] || continue
        is_system "$dll" && continue
        [ -n "${seen[$dll]:-}" ] && continue
        seen[$dll]=1
        [ -f "$folder/$dll" ] || fail "$dll, which $(basename "$file") loads, is not in the folder"
        pending+=("$folder/$dll")
    done < <("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
echo "deployed: ${!seen[*]}"
