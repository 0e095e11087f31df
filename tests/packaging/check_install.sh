#!/usr/bin/env bash
# Installs a build into a scratch DESTDIR and builds its Debian package, then checks that both put
# the programs, word lists, desktop entry, icons and MIME type where a desktop looks for them.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 BUILD_DIR SOURCE_DIR VERSION" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
version=$3

for tool in cmake cpack dpkg-deb desktop-file-validate xmllint update-mime-database file; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is not installed (scripts/deps.sh installs it)" >&2
        exit 1
    fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

mime_type=text/x-jass
icon_sizes=(16 32 48 64 128 256)

# Every file under the prefix, with "x" where it must be executable.
expected=(
    "bin/jass-edit x"
    "bin/jass-check x"
    "bin/jass-highlight x"
    "bin/jass-wordlists x"
    "share/jass-edit/wordlists/unitsItemList.txt -"
    "share/jass-edit/wordlists/unitsInsertList.txt -"
    "share/applications/jass-edit.desktop -"
    "share/mime/packages/jass-edit.xml -"
)
for size in "${icon_sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/jass-edit.png -")
done

# Checks the tree under PREFIX; LABEL names it in messages.
check_tree()
{
    local label=$1 prefix=$2 entry path mode

    for entry in "${expected[@]}"; do
        path=${entry% *}
        mode=${entry##* }
        if [ ! -f "$prefix/$path" ]; then
            fail "$label: $path is missing"
        elif [ "$mode" = x ] && [ ! -x "$prefix/$path" ]; then
            fail "$label: $path is not executable"
        elif [ "$mode" = - ] && [ -x "$prefix/$path" ]; then
            fail "$label: $path is executable"
        fi
    done

    # A file that no rule above names is either a stray install rule or a missing line here.
    local listed
    listed=$(printf '%s\n' "${expected[@]}" | sed 's/ [x-]$//' | sort)
    while read -r path; do
        fail "$label: unexpected file $path"
    done < <(cd "$prefix" && find . -type f -printf '%P\n' | sort | comm -13 <(echo "$listed") -)

    local list
    for list in unitsItemList.txt unitsInsertList.txt; do
        if [ -f "$prefix/share/jass-edit/wordlists/$list" ] &&
            ! cmp -s "$source/wordlists/$list" "$prefix/share/jass-edit/wordlists/$list"; then
            fail "$label: share/jass-edit/wordlists/$list differs from wordlists/$list"
        fi
    done

    local desktop=$prefix/share/applications/jass-edit.desktop
    if [ -f "$desktop" ]; then
        local report
        if ! report=$(desktop-file-validate "$desktop" 2>&1); then
            fail "$label: desktop-file-validate rejects the desktop entry:"$'\n'"$report"
        fi
        grep -qx 'Exec=jass-edit %f' "$desktop" || fail "$label: desktop entry lacks Exec=jass-edit %f"
        grep -qx 'Icon=jass-edit' "$desktop" || fail "$label: desktop entry lacks Icon=jass-edit"
        grep -Eq "^MimeType=(.*;)?$mime_type;" "$desktop" ||
            fail "$label: desktop entry's MimeType does not name $mime_type"
    fi

    # update-mime-database is what the package's trigger runs: its output shows what the desktop
    # will make of the XML.
    local xml=$prefix/share/mime/packages/jass-edit.xml
    if [ -f "$xml" ]; then
        if ! xmllint --noout "$xml" 2>"$scratch/xmllint.err"; then
            fail "$label: the MIME XML is not well-formed: $(cat "$scratch/xmllint.err")"
        else
            local db=$scratch/mime-$label
            mkdir -p "$db/packages"
            cp "$xml" "$db/packages/"
            update-mime-database "$db" 2>"$scratch/mime.err" ||
                fail "$label: update-mime-database fails: $(cat "$scratch/mime.err")"
            local glob
            for glob in '*.j' '*.ai'; do
                cut -d: -f2- "$db/globs2" 2>/dev/null | grep -qxF "$mime_type:$glob" ||
                    fail "$label: the MIME XML does not give $glob to $mime_type"
            done
            grep -qx "$mime_type text/plain" "$db/subclasses" 2>/dev/null ||
                fail "$label: $mime_type is not a sub-class of text/plain"
        fi
    fi

    local size icon kind
    for size in "${icon_sizes[@]}"; do
        icon=$prefix/share/icons/hicolor/${size}x${size}/apps/jass-edit.png
        [ -f "$icon" ] || continue
        kind=$(file -b "$icon")
        case $kind in
        "PNG image data, $size x $size,"*) ;;
        *) fail "$label: ${size}x${size}/apps/jass-edit.png is $kind" ;;
        esac
    done
}

# Checks the tree under ROOT, where everything must lie in usr/.
check_root()
{
    local label=$1 root=$2 top
    top=$(find "$root" -mindepth 1 -maxdepth 1 -printf '%f ')
    [ "$top" = "usr " ] || fail "$label: files land outside /usr: $top"
    check_tree "$label" "$root/usr"
}

echo "== cmake --install into a scratch DESTDIR"
if ! DESTDIR=$scratch/root cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log" >&2
    echo "FAIL: cmake --install fails" >&2
    exit 1
fi
check_root install "$scratch/root"

echo "== cpack -G DEB"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    echo "FAIL: cpack -G DEB fails" >&2
    exit 1
fi
deb=$scratch/deb/jass-edit_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
    echo "FAIL: cpack made no $(basename "$deb"); it made: $(ls "$scratch/deb")" >&2
    exit 1
fi
dpkg-deb --info "$deb"

field()
{
    dpkg-deb --field "$deb" "$1"
}
[ "$(field Package)" = jass-edit ] || fail "deb: Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "deb: Version is '$(field Version)', not $version"
[ "$(field Section)" = editors ] || fail "deb: Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "deb: no Maintainer"
[ -n "$(field Description)" ] || fail "deb: no Description"
depends=$(field Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "deb: Depends does not name $package"
done

# The CJK font the set-up installs comes along where recommended packages are installed.
recommends=$(field Recommends)
grep -Eq "(^|, )fonts-wqy-microhei( |,|$)" <<<"$recommends" ||
    fail "deb: Recommends does not name fonts-wqy-microhei"
grep -q "fonts-wqy-microhei" "$source/scripts/deps.sh" ||
    fail "scripts/deps.sh no longer installs fonts-wqy-microhei: recommend the font it installs"

# The package's files go through the same checks as the installed tree.
dpkg-deb -x "$deb" "$scratch/unpacked"
check_root deb "$scratch/unpacked"

if [ "$failures" -ne 0 ]; then
    echo "$failures packaging check(s) failed" >&2
    exit 1
fi
echo "install tree and $(basename "$deb") hold the expected layout"
