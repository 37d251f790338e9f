#!/usr/bin/env bash
# tools/sign-windows with a throwaway certificate made here: both programs
# and the MSI are signed and pass osslsigncode verify; the signed file is the
# unsigned one (the reproducible build) plus its signature, so that anyone
# can check a signed release against a build of their own; without a
# certificate nothing is signed and it says so.
# Usage: sign-check.sh PACKAGES_FOLDER (made by tools/packages)
set -euo pipefail
cd "$(dirname "$0")/../.."
packages=$(realpath "$1")
zip=$(ls "$packages"/textcipher-*-windows-x64.zip)
msi=$(ls "$packages"/textcipher-*-windows-x64.msi)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
folder=$work/$(basename "$zip" .zip)
mkdir "$work/unsigned" "$work/signed"
cp "$folder/textcipher.exe" "$folder/textcipher-cli.exe" "$msi" "$work/unsigned/"
cp "$work/unsigned/"* "$work/signed/"
files=(textcipher.exe textcipher-cli.exe "$(basename "$msi")")

unset TEXTCIPHER_SIGN_CERT TEXTCIPHER_SIGN_KEY TEXTCIPHER_SIGN_TIMESTAMP TEXTCIPHER_SIGN_PASS_FILE
said=$(tools/sign-windows "$work/signed/textcipher.exe" 2>&1) || fail "sign-windows without a certificate failed"
[[ "$said" == *"not set"*"unsigned"* ]] || fail "sign-windows without a certificate said '$said'"
cmp -s "$work/signed/textcipher.exe" "$work/unsigned/textcipher.exe" || fail "sign-windows without a certificate changed the file"
status=0
TEXTCIPHER_SIGN_CERT=$work/none.pem tools/sign-windows "$work/signed/textcipher.exe" 2>/dev/null || status=$?
[ $status -eq 2 ] || fail "sign-windows with a certificate and no key ended with $status, not 2"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=textcipher throwaway test signer" \
    -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
for file in "${files[@]}"; do
    osslsigncode verify -in "$work/unsigned/$file" -CAfile "$work/cert.pem" >/dev/null 2>&1 &&
        fail "osslsigncode verify passes the unsigned $file"
done
TEXTCIPHER_SIGN_CERT=$work/cert.pem TEXTCIPHER_SIGN_KEY=$work/key.pem \
    tools/sign-windows "${files[@]/#/$work/signed/}" >/dev/null
for file in "${files[@]}"; do
    osslsigncode verify -in "$work/signed/$file" -CAfile "$work/cert.pem" >"$work/verify.txt" 2>&1 ||
        fail "osslsigncode verify of the signed $file: $(tail -3 "$work/verify.txt")"
    # The signed file is the unsigned build with the signature attached.
    osslsigncode extract-signature -in "$work/signed/$file" -out "$work/$file.sig" >/dev/null
    osslsigncode attach-signature -sigin "$work/$file.sig" -in "$work/unsigned/$file" -out "$work/$file.attached" \
        -CAfile "$work/cert.pem" >/dev/null
    cmp -s "$work/$file.attached" "$work/signed/$file" || fail "the signed $file is not the build with its signature"
done
# A program with its signature removed is the build byte for byte.
for file in textcipher.exe textcipher-cli.exe; do
    osslsigncode remove-signature -in "$work/signed/$file" -out "$work/$file.removed" >/dev/null
    cmp -s "$work/$file.removed" "$work/unsigned/$file" || fail "$file without its signature is not the build"
done
echo "PASS: both programs and the MSI signed and verified; each is the build plus its signature; nothing signed without a certificate"
