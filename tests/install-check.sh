#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the programs, the
# man page, the desktop entry, the icon and the AppStream metainfo land in
# their standard places and validate; then puts the installed files through
# the packages' own last step (packaging/pre-package.cmake, as for the .deb)
# under a strict umask and checks what it leaves: gzip members with no name
# and no time, Debian's modes, every time the one given.
# Usage: install-check.sh <build folder> <scratch folder>
set -euo pipefail
build=$1
prefix=$2/prefix
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.textcipher.TextCipher
for file in bin/textcipher bin/textcipher-cli share/man/man1/textcipher-cli.1 share/man/man1/textcipher.1 \
    share/applications/$id.desktop share/icons/hicolor/32x32/apps/$id.png share/metainfo/$id.metainfo.xml \
    share/doc/textcipher/copyright share/doc/textcipher/changelog; do
    [ -f "$prefix/$file" ] || { echo "FAIL: $file not installed" >&2; exit 1; }
done
for program in textcipher textcipher-cli; do
    [ -x "$prefix/bin/$program" ] || { echo "FAIL: $program is not executable" >&2; exit 1; }
done
for page in textcipher-cli textcipher; do
    warnings=$(groff -man -ww -z "$prefix/share/man/man1/$page.1" 2>&1)
    [ -z "$warnings" ] || { echo "FAIL: the man page $page.1: $warnings" >&2; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
file -b "$prefix/share/icons/hicolor/32x32/apps/$id.png" | grep -q "PNG image data, 32 x 32, 4-bit colormap" ||
    { echo "FAIL: the icon is not a 32 x 32, 16-colour PNG" >&2; exit 1; }
for size in 48 64 128 256; do
    file -b "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png" | grep -q "PNG image data, $size x $size," ||
        { echo "FAIL: no $size x $size icon" >&2; exit 1; }
done
# Desktops tie the running window to its entry by the window class, which is
# the application title: the executable's name.
grep -qx "StartupWMClass=textcipher" "$prefix/share/applications/$id.desktop" ||
    { echo "FAIL: StartupWMClass is not the window class textcipher" >&2; exit 1; }

stage=$2/stage
rm -rf "$stage"
mkdir -p "$stage"
cp -a "$prefix" "$stage/usr"
chmod -R go-rwx "$stage"
epoch=1700000000
(umask 077 && SOURCE_DATE_EPOCH=$epoch cmake -DCPACK_GENERATOR=DEB -DFOLDER="$stage" \
    -P "$(dirname "$0")/../packaging/pre-package.cmake")
for file in share/man/man1/textcipher-cli.1 share/man/man1/textcipher.1 share/doc/textcipher/changelog; do
    [ -f "$stage/usr/$file.gz" ] && [ ! -e "$stage/usr/$file" ] ||
        { echo "FAIL: $file is not compressed in its place" >&2; exit 1; }
    # Bytes 3 to 7 of a gzip member: the flags (0x08, a name follows) and the time.
    read -r flags time <<<"$(od -An -tx1 -j3 -N5 "$stage/usr/$file.gz" | tr -d ' \n' | sed 's/^\(..\)/\1 /')"
    [ $((0x$flags & 0x08)) -eq 0 ] || { echo "FAIL: $file.gz carries a file name" >&2; exit 1; }
    [ "$time" = 00000000 ] || { echo "FAIL: $file.gz carries a time ($time)" >&2; exit 1; }
done
while IFS= read -r -d '' entry; do
    mode=$(stat -c %a "$entry")
    if [ -d "$entry" ] || [ -x "$entry" ]; then want=755; else want=644; fi
    [ -L "$entry" ] || [ "$mode" = "$want" ] || { echo "FAIL: ${entry#"$stage"/} has mode $mode, not $want" >&2; exit 1; }
    [ "$(stat -c %Y "$entry")" = $epoch ] || { echo "FAIL: ${entry#"$stage"/} is not dated $epoch" >&2; exit 1; }
done < <(find "$stage" -mindepth 1 -print0)
echo "PASS: installed and validated, and staged as the packages are"
