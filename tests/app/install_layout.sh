#!/usr/bin/env bash
# Installs the build into a fresh prefix outside any build tree, as a user's install is, and
# checks what the desktop needs: the programs, the menu entry (English with Bokmål beside it),
# the icon, the plans' file type, the software centres' description, and the caches that make
# the file type and the entry known. The installed exporter keeps its settings in the user's
# configuration folder, not among the programs. A staged install (DESTDIR) refreshes no cache.
#
#   install_layout.sh BUILD_DIR PLAN.vlp
set -euo pipefail

build=$(realpath "$1")
plan=$(realpath "$2")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix/usr" >/dev/null
cd "$prefix/usr"
test -x bin/virlo || fail "no bin/virlo"
test -x bin/virlo-export || fail "no bin/virlo-export"
test -x bin/virlo-import || fail "no bin/virlo-import"
test -f share/icons/hicolor/scalable/apps/virlo.svg || fail "no icon"
grep -q 'glob pattern="[*].vlp"' share/mime/packages/virlo.xml || fail "no file type for *.vlp"

entry=share/applications/virlo.desktop
desktop-file-validate "$entry" || fail "the menu entry does not validate"
grep -qx 'Comment=Plan a program method by method before it is written' "$entry" ||
    fail "the menu entry's comment is not English"
grep -qx 'Comment\[nb\]=Planlegg et program metode for metode før det skrives' "$entry" ||
    fail "the menu entry has no Bokmål comment"
grep -qx 'GenericName\[nb\]=Programplanlegger' "$entry" || fail "no Bokmål generic name"

appstreamcli validate --no-net share/metainfo/virlo.planner.virlo.metainfo.xml >/dev/null ||
    fail "the metainfo file does not validate"

test -f share/mime/application/x-virlo-project.xml || fail "the MIME cache was not refreshed"
grep -q '^application/x-virlo-project=virlo.desktop;' share/applications/mimeinfo.cache ||
    fail "the desktop cache was not refreshed"

cp "$plan" "$prefix/plan.vlp"
XDG_CONFIG_HOME="$prefix/config" QT_QPA_PLATFORM=offscreen \
    bin/virlo-export --text - "$prefix/plan.vlp" >/dev/null || fail "the installed exporter failed"
test ! -e bin/virlo.cfg || fail "the settings file went among the programs"
test -s "$prefix/config/virlo/virlo.cfg" || fail "no settings file in the user's folder"

DESTDIR="$prefix/stage" cmake --install "$build" --prefix /usr >/dev/null
test -f "$prefix/stage/usr/share/applications/virlo.desktop" || fail "the staged install is missing"
test ! -e "$prefix/stage/usr/share/applications/mimeinfo.cache" ||
    fail "a staged install refreshed the desktop cache"
test ! -e "$prefix/stage/usr/share/mime/mime.cache" || fail "a staged install refreshed the MIME cache"
echo ok
