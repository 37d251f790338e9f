#!/usr/bin/env bash
# The MSI under Wine, in a fresh prefix: msiexec /i installs the files, the
# Start-menu shortcuts (the window, and the window asking for its key text)
# and the installed-programs entry for the user; the
# installed textcipher-cli.exe gives the README's ciphertext text, also by
# its bare name from the user's PATH, where the install folder stands once
# whatever was installed before; an older
# version is replaced, the same version again leaves one install, a newer one
# replaces it; msiexec /x leaves nothing of what was made. The entry records
# the files' size; the dialogs a double click shows are there, and work
# (msi-dialog-check.sh, in an X server of its own).
# Usage: msi-check.sh PACKAGES_FOLDER (made by tools/packages)
set -euo pipefail
cd "$(dirname "$0")/../.."
packages=$(realpath "$1")
msi=$(ls "$packages"/textcipher-*-windows-x64.msi)
zip=$(ls "$packages"/textcipher-*-windows-x64.zip)
version=$(basename "$msi" -windows-x64.msi)
version=${version#textcipher-}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
prefix=$work/wine
trap 'tools/wine-run --end "$prefix"; rm -rf "$work"' EXIT
tools/wine-run --make "$prefix"

# The interface a double click shows: the dialogs, the first of them in
# the sequence run at full interface (before the installing), none in the
# sequence a quiet install runs. The size for the installed-programs entry,
# in KB, that of the zip's files, which the MSI installs.
tables=$(msiinfo tables "$msi" | tr -d '\r')
for table in Dialog Control ControlEvent TextStyle; do
    grep -qx "$table" <<<"$tables" || fail "$msi has no $table table"
done
sequence=$(msiinfo export "$msi" InstallUISequence | tr -d '\r' | tail -n +4 | sort -t$'\t' -k3,3n)
dialogs=$(msiinfo export "$msi" Dialog | tr -d '\r' | tail -n +4 | cut -f1)
execute=$(awk -F'\t' '$1 == "ExecuteAction" { print $3 }' <<<"$sequence")
first=$(awk -F'\t' -v execute="${execute:-0}" 'NR == FNR { dialog[$1] = 1; next }
    $1 in dialog && $3 > 0 && $3 < execute { print $1; exit }' <(echo "$dialogs") <(echo "$sequence"))
[ -n "$first" ] || fail "the InstallUISequence shows no dialog before ExecuteAction: $(xargs <<<"$sequence")"
awk -F'\t' 'NR == FNR { dialog[$1] = 1; next } $1 in dialog && $3 == -1' <(echo "$dialogs") <(echo "$sequence") |
    grep -q . || fail "the InstallUISequence has no finish dialog (-1)"
msiinfo export "$msi" InstallExecuteSequence | tr -d '\r' | cut -f1 | grep -qxF "$dialogs" &&
    fail "the InstallExecuteSequence, which a quiet install runs, shows a dialog"

# An older and a newer version of the same product from the same files: the
# real package's UpgradeCode, a ProductCode made as the build makes it.
property() {
    msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' -v name="$1" '$1 == name { print $2 }'
}
upgrade_code=$(property UpgradeCode)
[ -n "$upgrade_code" ] || fail "$msi has no UpgradeCode"
[ "$(property ProductVersion)" = "$version" ] || fail "$msi is for version $(property ProductVersion), its name says $version"
unzip -q "$zip" -d "$work/files"
files=$work/files/$(basename "$zip" .zip)
size=$(find "$files" -type f -printf '%s\n' | awk '{ sum += $1 } END { print int((sum + 1023) / 1024) }')
[ "$(property ARPSIZE)" = "$size" ] || fail "the MSI's ARPSIZE is '$(property ARPSIZE)', not the files' $size KB"
python3 tools/make-windows-icon app/window/icons/MAINICON.png "$work/MAINICON.ico"
IFS=. read -r major minor patch <<<"$version"
older=0.0.0
[ "$version" != "$older" ] || fail "version $version leaves no older one to upgrade from"
newer=$major.$minor.$((patch + 1))
other_msi() {
    local code
    code=$(/usr/bin/python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' \
        "$upgrade_code" "$1")
    page=no
    [ ! -f "$files/textcipher.html" ] || page=yes
    (cd "$work" && wixl -a x64 -o "textcipher-$1.msi" -D Version="$1" -D ProductCode="$code" \
        -D UpgradeCode="$upgrade_code" -D SourceDir="${files#"$work/"}" -D Page=$page -D Icon=MAINICON.ico \
        "$OLDPWD/packaging/textcipher.wxs")
    /usr/bin/python3 packaging/msi-user-path.py "$work/textcipher-$1.msi" Programs INSTALLDIR
    /usr/bin/python3 packaging/msi-ui.py "$work/textcipher-$1.msi"
    echo "$work/textcipher-$1.msi"
}
older_msi=$(other_msi $older)
newer_msi=$(other_msi $newer)

msiexec() {
    tools/wine-run "$prefix" msiexec "$1" "Z:${2//\//\\}" /qn
}
profile=$prefix/drive_c/users/$(id -un)
installed=$profile/AppData/Local/Programs/textcipher
shortcut="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/textcipher.lnk"
ask_shortcut="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/textcipher with a key text.lnk"
expected_files="LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt textcipher-ask-key.cmd textcipher-cli.exe textcipher.exe"
[ ! -f "$files/textcipher.html" ] || expected_files="$expected_files textcipher.html"
expected_cipher=$(sed -n '/^\$ textcipher-cli encrypt Hello$/{n;p;q}' README.md)
[ -n "$expected_cipher" ] || fail "no ciphertext text of Hello in the README"

# A value of each installed-programs entry named textcipher, a line each
# (DisplayVersion; Size, which is ARPSIZE in KB as Wine keeps it): a
# per-user install has its entry under HKCU on Windows, under HKLM in Wine.
uninstall='Software\Microsoft\Windows\CurrentVersion\Uninstall'
entry_values() {
    for root in HKCU HKLM; do
        tools/wine-run "$prefix" reg query "$root\\$uninstall" /s 2>/dev/null || true
    done | tr -d '\r' |
        awk -v key="$1" '/^HKEY/ { name = ""; value = "" }
             /^ +DisplayName +REG_SZ +textcipher$/ { name = 1 }
             $1 == key && $2 == "REG_SZ" { value = $3 }
             name && value != "" { print value; name = "" }'
}

# The user's PATH as the registry keeps it, and how often the install
# folder stands in it.
user_path() {
    tools/wine-run "$prefix" reg query 'HKCU\Environment' /v PATH 2>/dev/null | tr -d '\r' |
        awk '$1 == "PATH" { sub(/^ *PATH +REG_[A-Z_]+ +/, ""); print }'
}
on_path() {
    user_path | tr ';' '\n' | grep -ixc 'C:\\users\\[^\\]*\\AppData\\Local\\Programs\\textcipher\\\?' || true
}

# After each install: the files, the shortcut, one entry of the given version,
# the folder once on the PATH.
check_installed() {
    [ "$(ls "$installed" | LC_ALL=C sort | xargs)" = "$expected_files" ] ||
        fail "after $2: $installed holds $(ls "$installed" | xargs), not $expected_files"
    cmp -s "$installed/textcipher.exe" "$files/textcipher.exe" || fail "after $2: textcipher.exe is not the package's"
    [ -f "$shortcut" ] || fail "after $2: no Start-menu shortcut $shortcut"
    grep -qa 'textcipher\.exe' "$shortcut" || fail "after $2: the shortcut does not lead to textcipher.exe"
    strings -a -el "$shortcut" | grep -q 'textcipher\.ico$' || fail "after $2: the shortcut has not the icon"
    [ -n "$(find "$profile" -name textcipher.ico)" ] || fail "after $2: the shortcut's icon is not installed"
    [ -f "$ask_shortcut" ] || fail "after $2: no Start-menu shortcut $ask_shortcut"
    grep -qa 'textcipher-ask-key\.cmd' "$ask_shortcut" ||
        fail "after $2: the second shortcut does not lead to textcipher-ask-key.cmd"
    [ "$(entry_values DisplayVersion | xargs)" = "$1" ] || fail "after $2: installed-programs entries '$(entry_values DisplayVersion | xargs)', not one of $1"
    [ "$(on_path)" = 1 ] || fail "after $2: the user's PATH '$(user_path)' holds the install folder $(on_path) times"
}

# What the prefix holds before anything is installed: files and registry keys.
snapshot() {
    (cd "$prefix" && find drive_c | grep -v -e '^drive_c/windows/temp' -e '^drive_c/users/[^/]*/Temp' | sort)
    for key in 'HKCU\Software' "HKLM\$uninstall" 'HKLM\Software\Microsoft\Windows\CurrentVersion\Installer'; do
        tools/wine-run "$prefix" reg query "$key" /s 2>/dev/null || true
    done | tr -d '\r' | grep '^HKEY' | sort
}
# A PATH of the user's own, which must stay as it was.
tools/wine-run "$prefix" reg add 'HKCU\Environment' /v PATH /t REG_EXPAND_SZ /d 'C:\mytools' /f >/dev/null
before=$(snapshot)

msiexec /i "$older_msi" || fail "msiexec /i of version $older"
check_installed $older "installing $older"
msiexec /i "$msi" || fail "msiexec /i of version $version over $older"
check_installed "$version" "upgrading $older to $version"
[ "$(entry_values Size)" = "$size" ] || fail "the installed-programs entry records the size '$(entry_values Size)', not $size KB"
got=$(tools/wine-run "$prefix" "$installed/textcipher-cli.exe" encrypt Hello | tr -d '\r')
[ "$got" = "$expected_cipher" ] || fail "the installed textcipher-cli.exe wrote '$got', not the README's $expected_cipher"
got=$(tools/wine-run "$prefix" cmd /c "textcipher-cli encrypt Hello" | tr -d '\r')
[ "$got" = "$expected_cipher" ] || fail "textcipher-cli by its bare name from the PATH wrote '$got'"
tools/wine-run "$prefix" reg query 'HKCU\Software\textcipher' >/dev/null 2>&1 || fail "no HKCU\\Software\\textcipher"
msiexec /i "$msi" || fail "msiexec /i of version $version again"
check_installed "$version" "installing $version again"
msiexec /i "$newer_msi" || fail "msiexec /i of version $newer over $version"
check_installed $newer "upgrading $version to $newer"
msiexec /x "$newer_msi" || fail "msiexec /x"
[ ! -e "$installed" ] || fail "after msiexec /x: $installed is left"
[ ! -e "$shortcut" ] || fail "after msiexec /x: the shortcut is left"
[ ! -e "$ask_shortcut" ] || fail "after msiexec /x: the second shortcut is left"
[ -z "$(entry_values DisplayVersion)" ] || fail "after msiexec /x: installed-programs entries $(entry_values DisplayVersion | xargs) are left"
# Wine's removal leaves an empty entry where the folder stood.
[ "$(user_path | tr ';' '\n' | grep -v '^$')" = 'C:\mytools' ] ||
    fail "after msiexec /x: the user's PATH is '$(user_path)', not C:\mytools again"
# The Windows Installer keeps its own folders and keys, empty once nothing
# it installed is left; anything below them would be ours.
own='^> (drive_c/windows/Installer|drive_c/users/[^/]+/AppData/Roaming/Microsoft/Installer'
own+='|HKEY_CURRENT_USER\\Software\\Microsoft\\Installer(\\(Features|Products|UpgradeCodes))?'
own+='|HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer'
own+='\\(UpgradeCodes|UserData(\\S-1-5-[0-9-]+(\\(Components|Products))?)?))$'
left=$(diff <(echo "$before") <(snapshot) | grep '^>' | grep -Ev "$own" || true)
[ -z "$left" ] || fail "after msiexec /x, what was not there before:
$left"
bash tests/windows/wine-in-x.sh tools/wine-run "$work/wine-x" bash tests/windows/msi-dialog-check.sh "$msi" ||
    fail "the MSI's dialogs (tests/windows/msi-dialog-check.sh)"
echo "PASS: $(basename "$msi") under Wine: installed, ran, upgraded from $older, again, to $newer, removed without a trace; its size $size KB recorded, its dialogs from $first"
