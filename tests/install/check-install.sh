#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what a Linux desktop looks for there:
# the program (which runs from there), the desktop entry and the icon it names in every size,
# the file types it offers, and the AppStream metainfo of this version.
#   check-install.sh BUILD_DIR PREFIX APP_ID VERSION "ICON SIZES"
set -euo pipefail
build=$1 prefix=$2 id=$3 version=$4 sizes=$5
fail() { echo "check-install: $*" >&2; exit 1; }

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
desktop=$share/applications/$id.desktop
metainfo=$share/metainfo/$id.metainfo.xml
mimexml=$share/mime/packages/$id.xml
for f in "$desktop" "$metainfo" "$mimexml" "$share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -s "$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/tarvex" ] || fail "missing the program $prefix/bin/tarvex"

# Every bitmap icon is a PNG of its folder's size (width and height from the IHDR chunk).
for s in $sizes; do
  png=$share/icons/hicolor/${s}x${s}/apps/$id.png
  [ -s "$png" ] || fail "missing $png"
  hex=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
  sig=${hex:0:16} w=${hex:32:8} h=${hex:40:8}
  [ "$sig" = 89504e470d0a1a0a ] || fail "$png is no PNG"
  [ $((16#$w)) -eq "$s" ] && [ $((16#$h)) -eq "$s" ] || fail "$png is $((16#$w))x$((16#$h)), not ${s}x${s}"
done

# The desktop entry starts the installed program and names the installed icon.
entry() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
exec_prog=$(entry Exec | cut -d' ' -f1)
[ -x "$prefix/bin/$exec_prog" ] || fail "Exec=$exec_prog is not an installed program"
[ "$(entry Icon)" = "$id" ] || fail "Icon=$(entry Icon) is not the installed icon $id"

# Each file type it offers is defined: by our MIME package or by the shared MIME database.
IFS=';' read -r -a types <<<"$(entry MimeType)"
for t in "${types[@]}"; do
  [ -n "$t" ] || continue
  grep -q "<mime-type type=\"$t\"" "$mimexml" /usr/share/mime/packages/freedesktop.org.xml ||
    fail "MimeType $t is defined nowhere"
  grep -q "<mediatype>$t</mediatype>" "$metainfo" || fail "the metainfo does not list $t"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo launches no $id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

# AppStream's view of the tree: the metainfo finds its desktop entry and icon.
appstreamcli validate-tree --no-net "$prefix" >/dev/null || { appstreamcli validate-tree --no-net "$prefix" >&2; fail "appstreamcli validate-tree"; }

# The installed program runs and draws an installed example.
out=$("$prefix/bin/tarvex" --version)
[[ $out == *"$version"* ]] || fail "tarvex --version said '$out'"
"$prefix/bin/tarvex" --render "$prefix/check.png" "$share/tarvex/examples/grid-surface.csv" >/dev/null
[ -s "$prefix/check.png" ] || fail "the installed program drew no picture"
rm -rf "$prefix"
echo "check-install: $id $version installs and runs"
