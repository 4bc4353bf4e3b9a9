#!/usr/bin/env bash
# The Debian package as a user gets it: tools/package builds it and checks it with Debian's tools
# (lintian with no errors, desktop-file-validate, appstreamcli validate, the manual page without
# warnings); then it is unpacked into a temporary root and its tutor is run headless from there, on
# records in a fresh user data folder, as the desktop entry starts it.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
"$here/tools/package"
deb="$(ls -t "$here"/build/package/tallywhirl_*.deb | head -1)"
version="$(sed -n 's/^project(tallywhirl VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
case "$deb" in */tallywhirl_"$version"_*.deb) ;; *) echo "the package's name lacks the version $version: $deb"; exit 1 ;; esac
[ "$(dpkg-deb -f "$deb" Section)" = education ] || { echo "section is not education"; exit 1; }
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-2.0-0' || { echo "Depends names no SDL"; exit 1; }
dpkg-deb -f "$deb" Depends | grep -q 'libpng16' || { echo "Depends names no libpng"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
tutor="$work/root/usr/bin/tallywhirl"
[ "$("$tutor" --version | head -1)" = "tallywhirl $version" ] || { echo "--version differs from the package"; exit 1; }
for f in usr/share/applications/org.tallywhirl.Tallywhirl.desktop usr/share/metainfo/org.tallywhirl.Tallywhirl.metainfo.xml \
         usr/share/icons/hicolor/48x48/apps/tallywhirl.png usr/share/icons/hicolor/128x128/apps/tallywhirl.png \
         usr/share/icons/hicolor/256x256/apps/tallywhirl.png usr/share/icons/hicolor/scalable/apps/tallywhirl.svg \
         usr/share/man/man6/tallywhirl.6.gz usr/share/doc/tallywhirl/copyright usr/share/doc/tallywhirl/README.md \
         usr/share/doc/tallywhirl/LICENSE; do
  [ -s "$work/root/$f" ] || { echo "missing from the package: /$f"; exit 1; }
done
grep -q '^Exec=tallywhirl --user-records$' "$work/root/usr/share/applications/org.tallywhirl.Tallywhirl.desktop" ||
  { echo "the desktop entry does not start the tutor on the user's records"; exit 1; }
# The installed tutor on a fresh data folder: a student signs in and leaves; the records are there.
printf '%s\n' '<Space> "Ann" <Enter> "Lee" <Enter> y <Esc> <Esc> x' >"$work/keys"
XDG_DATA_HOME="$work/data" "$tutor" --headless --user-records --keys "$work/keys"
[ -s "$work/data/tallywhirl/TW12RECS.DAT" ] || { echo "no records in the user's data folder"; exit 1; }
grep -q Ann "$work/data/tallywhirl/TW12RECS.DAT" || { echo "the student was not saved"; exit 1; }
echo "package test: $(basename "$deb") passed"
