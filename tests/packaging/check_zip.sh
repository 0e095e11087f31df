#!/usr/bin/env bash
# Packs the Windows zip and checks it: its name carries the version; it holds the three tools,
# static (no DLL beside them but the system's own), the default word lists as they are in the
# sources, and the README's section on the tools as README.txt with CR LF line ends.
#
#   check_zip.sh WINDOWS_BUILD SOURCE_DIR VERSION
set -euo pipefail

build=$1
source=$2
version=$3
name="jass-tools-$version-windows-x64"

cd "$build"
rm -f "$name.zip"
cpack -G ZIP >/dev/null
[ -f "$name.zip" ] || { echo "no $name.zip"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$build/$name.zip")

expected="$name/README.txt
$name/jass-check.exe
$name/jass-highlight.exe
$name/jass-wordlists.exe
$name/wordlists/unitsInsertList.txt
$name/wordlists/unitsItemList.txt"
found="$(cd "$work" && find "$name" -type f | LC_ALL=C sort)"
if [ "$found" != "$expected" ]; then
    echo "the zip holds:"
    echo "$found"
    echo "instead of:"
    echo "$expected"
    exit 1
fi

for list in unitsItemList.txt unitsInsertList.txt; do
    cmp "$source/wordlists/$list" "$work/$name/wordlists/$list"
done

readme="$work/$name/README.txt"
[ "$(head -n 1 "$readme")" = $'## Command-line tools\r' ] || { echo "README.txt: wrong start"; exit 1; }
grep -q "jass-check" "$readme" || { echo "README.txt: no jass-check"; exit 1; }
if grep -aq $'[^\r]$\|^$' "$readme"; then
    echo "README.txt: a line does not end in CR LF"
    exit 1
fi
if grep -q "^## \(Install\|Benchmarks\)" "$readme"; then
    echo "README.txt: runs on into the next section"
    exit 1
fi

for exe in jass-check jass-highlight jass-wordlists; do
    dlls="$(x86_64-w64-mingw32-objdump -p "$work/$name/$exe.exe" | sed -n 's/^\s*DLL Name: //p' |
        tr 'A-Z' 'a-z' | LC_ALL=C sort | tr '\n' ' ')"
    for dll in $dlls; do
        case "$dll" in
        kernel32.dll | msvcrt.dll | shell32.dll) ;;
        *)
            echo "$exe.exe needs $dll, which is not part of Windows"
            exit 1
            ;;
        esac
    done
done
echo "$name.zip: the three tools, the word lists and README.txt"
