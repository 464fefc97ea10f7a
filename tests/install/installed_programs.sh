#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks that every file is where the desktop looks for
# it, and runs the installed dirquill-cli on a small tree.
# Usage: installed_programs.sh CMAKE BUILD_DIR APPSTREAMCLI
set -euo pipefail
cmake=$1 build=$2 appstreamcli=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix with blank"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

for f in bin/dirquill bin/dirquill-cli; do
    [ -x "$prefix/$f" ] || fail "$f is not an installed program"
done
for f in share/applications/dirquill.desktop share/metainfo/org.example.Dirquill.metainfo.xml \
    share/man/man1/dirquill-cli.1 share/icons/hicolor/scalable/apps/dirquill.svg; do
    [ -s "$prefix/$f" ] || fail "$f is missing"
done

# Each bitmap icon is a PNG of the size its folder names: the width and the height are the
# big-endian numbers at bytes 16 and 20 of the file.
for size in 16 22 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/dirquill.png"
    if [ ! -s "$png" ]; then
        fail "no ${size}x${size} icon"
        continue
    fi
    magic=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
    width=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    height=$(od -An -tu1 -j20 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    [ "$magic" = 89504e470d0a1a0a ] || fail "${size}x${size} icon is no PNG"
    [ "$width x $height" = "$size x $size" ] || fail "${size}x${size} icon is $width x $height"
done

# The software-centre entry finds its menu entry and icon in the installed tree.
if ! report=$("$appstreamcli" validate-tree --no-net "$prefix" 2>&1) ||
    grep -Eq '(^|[[:space:]])[EWI]: ' <<<"$report"; then
    fail "appstreamcli validate-tree: $report"
fi

# The installed tool lists a small tree, sizes included.
tree="$work/tree"
mkdir -p "$tree/sub"
printf 'abc' >"$tree/a.txt"
printf '1234567' >"$tree/sub/b.txt"
printf '' >"$tree/.hidden"
if out=$("$prefix/bin/dirquill-cli" -s "$tree" </dev/null); then
    expected="File type: No special types

[$tree]
  |- [sub]
  |    |- b.txt  7Bytes
  *- a.txt  3Bytes

______  END  ______"
    header=$(head -n1 <<<"$out")
    [[ "$header" == "Below contents were made by Dirquill at "* ]] || fail "header: $header"
    [ "$(tail -n +2 <<<"$out")" = "$expected" ] || fail "listed:
$out"
else
    fail "dirquill-cli exited with $?"
fi

version=$("$prefix/bin/dirquill-cli" --version)
[[ "$version" == "dirquill-cli "[0-9]* ]] || fail "--version printed: $version"

if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "installed programs: every check passed"
