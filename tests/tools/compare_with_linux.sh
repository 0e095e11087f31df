#!/usr/bin/env bash
# Runs the Linux and the Windows build (under wine) of each tool on the same scripts and compares
# them: the exit status, and standard output and error byte for byte once the Windows build's
# CR LF line ends are made LF. A Windows line that ends in a lone LF fails too. The scripts are
# the checker's golden fixtures, the fuzz seeds, the completion test data, and two of them again
# in a folder named in Chinese and Russian.
#
#   compare_with_linux.sh LINUX_BUILD WINDOWS_BUILD SOURCE_DIR
set -uo pipefail

linux=$1
windows=$2
source=$3
wine="$source/scripts/wine"
export WINEPREFIX="$windows/wine"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Names relative to this folder, so that both builds print the same names.
mkdir -p corpus "地图 Карты"
cp -r "$source/tests/language/fixtures" corpus/fixtures
for seeds in checker scanner file_roundtrip; do
    cp -r "$source/fuzz/corpus/$seeds" "corpus/$seeds"
done
cp -r "$source/tests/completion/data" corpus/completion
cp corpus/fixtures/recovery.j "地图 Карты/脚本-скрипт.j"
cp corpus/fixtures/api.j "地图 Карты/общий.j"
api=corpus/fixtures/api.j

runs=0
failures=0

fail() {
    echo "DIFFERENT: $*"
    failures=$((failures + 1))
}

# compare TOOL ARGS...: both builds of the tool with the same arguments.
compare() {
    local tool=$1
    shift
    runs=$((runs + 1))
    "$linux/tools/$tool/$tool" "$@" >linux.out 2>linux.err
    local linuxStatus=$?
    "$wine" "$windows/tools/$tool/$tool.exe" "$@" >windows.raw 2>windows.rawerr
    local windowsStatus=$?
    [ "$linuxStatus" = "$windowsStatus" ] ||
        fail "$tool $*: exit status $linuxStatus on Linux, $windowsStatus on Windows"
    local stream
    for stream in out err; do
        local raw=windows.raw
        [ $stream = err ] && raw=windows.rawerr
        if grep -aq $'[^\r]$\|^$' "$raw"; then
            fail "$tool $*: a line of standard $stream on Windows does not end in CR LF"
        fi
        sed $'s/\r$//' "$raw" >windows.$stream
        cmp -s linux.$stream windows.$stream ||
            fail "$tool $*: standard $stream differs: $(diff linux.$stream windows.$stream | head -5)"
    done
}

compare jass-check --help
compare jass-check
compare jass-check --frobnicate a.j
compare jass-check corpus/missing.j
compare jass-highlight --help
compare jass-highlight --tokens
compare jass-highlight --html corpus/missing.j

while IFS= read -r -d '' script; do
    compare jass-check --api "$api" "$script"
    compare jass-highlight --tokens "$script"
    compare jass-highlight --html "$script"
done < <(find corpus "地图 Карты" -type f ! -name '*.expected' ! -name '*.txt' -print0 | sort -z)
compare jass-check --check-api --api "地图 Карты/общий.j" +nomodulooperator "地图 Карты/脚本-скрипт.j"

# The word lists are files: the same bytes from both builds, and the same message once the
# folder is written with a final slash (the separator after it is each system's own).
compare jass-wordlists -o lists/ corpus/completion/api.j corpus/completion/extra.ai
mv lists windows-lists
"$linux/tools/jass-wordlists/jass-wordlists" -o lists/ corpus/completion/api.j \
    corpus/completion/extra.ai >/dev/null
for list in unitsItemList.txt unitsInsertList.txt; do
    cmp -s "lists/$list" "windows-lists/$list" || fail "jass-wordlists: $list differs"
done
compare jass-wordlists -o "地图 Карты/列表/" "地图 Карты/общий.j"
compare jass-wordlists -o lists/ corpus/missing.j

echo "$runs commands run by both builds, $failures different"
[ "$failures" = 0 ]
