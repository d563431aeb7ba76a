#!/usr/bin/env bash
# The Debian package is a working installation: unpacked under any folder,
# its programs run with no LD_LIBRARY_PATH, the desktop's start makes a new
# user's role password and sample database and opens the window on the
# module the package holds (never the build tree's), and the man pages, the
# completion, the desktop entry and the systemd user units are where the
# desktop looks for them.
set -euo pipefail
src=$1 dir=$2
fail() { echo "$*" >&2; exit 1; }

deb=$("$src/scripts/package" "$dir")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg -x "$deb" "$root"
usr=$root/usr
# Only what a desktop session would have: no LD_LIBRARY_PATH, no display
# but the offscreen platform, a home of its own.
run() { env -i PATH=/usr/bin:/bin HOME="$work/home" "$@"; }

depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 libsqlite3-0 fonts-liberation2; do
  grep -q "\b$p\b" <<<"$depends" || fail "Depends lacks $p: $depends"
done

breaks=$(run "$usr/bin/est03-report" --list-breaks) || fail "est03-report --list-breaks failed"
grep -q $'^chamber-address\t' <<<"$breaks" || fail "est03-report --list-breaks: $breaks"
run "$usr/bin/est03-host" --help | grep -q -- '--db' || fail "est03-host --help printed no options"
run "$usr/bin/est03-hostdb" --help | grep -q 'est03-hostdb create' || fail "est03-hostdb --help printed no usage"

modules=$(find "$usr/lib" -name libest03.so)
[ "$(wc -l <<<"$modules")" = 1 ] && [ -n "$modules" ] || fail "the package holds no single libest03.so: $modules"
start=$(dirname "$modules")/est03-start
[ -x "$start" ] || fail "no est03-start beside the module"
# The dynamic loader's trace says which module file the host opened.
run QT_QPA_PLATFORM=offscreen EST03_SCALE=50 LD_DEBUG=files "$start" --screenshot "$work/window.png" \
  >"$work/start.out" 2>"$work/start.err" || { grep -v "^ *[0-9]*:" "$work/start.err" >&2; fail "est03-start failed"; }
loaded=$(sed -n 's/.*calling init: \(.*libest03\.so\)$/\1/p' "$work/start.err")
[ -n "$loaded" ] && [ "$(readlink -f "$loaded")" = "$modules" ] ||
  fail "est03-host did not load $modules: $(grep 'libest03' "$work/start.err")"
[ -s "$work/window.png" ] || fail "no picture of the window"
[ -f "$work/home/.local/share/est03/est03-demo.db" ] || fail "no sample database made on the first start"
[ "$(stat -c %a "$work/home/.config/est03/est03.conf")" = 600 ] || fail "est03.conf is readable by others"

for program in est03-host est03-report est03-hostdb; do
  page=$usr/share/man/man1/$program.1.gz
  [ -f "$page" ] || fail "no man page $page"
  zcat "$page" | grep -q '^\.SH DESCRIPTION' || fail "$page has no description"
done
zcat "$usr/share/man/man1/est03-report.1.gz" | grep -q 'list\\-breaks' || fail "est03-report's man page lacks its options"

completion=$usr/share/bash-completion/completions/est03-report
[ -f "$completion" ] || fail "no completion file"
# shellcheck disable=SC2016
words=$(run PATH="$usr/bin:/usr/bin:/bin" bash -c '
  source "$1"
  COMP_WORDS=(est03-report --break cham); COMP_CWORD=2
  _est03_report est03-report
  echo "${COMPREPLY[*]}"' _ "$completion")
[ "$words" = "chamber chamber-address" ] || fail "completing --break cham gave: $words"

desktop=$usr/share/applications/est03-host.desktop
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx "Exec=${start#"$root"}" "$desktop" || fail "the desktop entry does not start $start: $(grep Exec "$desktop")"
[ -f "$usr/share/icons/hicolor/scalable/apps/est03-host.svg" ] || fail "no icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refused the desktop entry"
fi
# The user units, checked by systemd itself, on the unpacked est03-report.
if command -v systemd-analyze >/dev/null; then
  mkdir "$work/units"
  sed "s|=/usr/bin/|=$usr/bin/|" "$usr/lib/systemd/user/est03-morning-report.service" >"$work/units/est03-morning-report.service"
  cp "$usr/lib/systemd/user/est03-morning-report.timer" "$work/units/"
  said=$(systemd-analyze verify --man=no "$work/units/est03-morning-report.service" "$work/units/est03-morning-report.timer" 2>&1) &&
    [ -z "$said" ] || fail "systemd-analyze verify: $said"
fi
echo "package $deb: installs and runs"
