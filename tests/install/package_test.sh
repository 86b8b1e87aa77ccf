#!/usr/bin/env bash
# Makes the Debian package of the build and checks it as Debian would: the
# version, the declared dependencies, stripped programs, the documents Debian
# expects, no maintainer script, and lintian (when installed) finds no error;
# and as a user would: cpack warns of nothing, the menu entry is in French too,
# and each manual page gives the environment variables of the README that
# apply to its program.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; exit 1; }
deb=$work/velistrom_${version}_amd64.deb
[ -f "$deb" ] || { echo "no package velistrom_${version}_amd64.deb:"; ls "$work"; exit 1; }

fail() { echo "$*"; exit 1; }
if grep -qi 'warning' "$work/cpack.log"; then
  cat "$work/cpack.log"
  fail "cpack warns"
fi
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), not $version"
dpkg-deb -f "$deb" Depends | grep -q 'qt6-translations-l10n' || fail "Qt's translations are not a dependency"
dpkg-deb -e "$deb" "$work/control"
scripts=$(cd "$work/control" && ls | grep -vx -e control -e md5sums || true)
[ -z "$scripts" ] || fail "maintainer scripts: $scripts"

dpkg-deb -x "$deb" "$work/root"
for f in usr/share/doc/velistrom/copyright usr/share/doc/velistrom/changelog.gz \
         usr/share/man/man1/velistrom.1.gz usr/share/man/man1/postelle.1.gz usr/share/man/man1/spreadwell.1.gz \
         usr/lib/velistrom/velistrom_sound.so usr/lib/velistrom/velistrom_ftp.so; do
  [ -f "$work/root/$f" ] || fail "not in the package: $f"
done
desktop=$work/root/usr/share/applications/velistrom.desktop
for key in Name GenericName Comment; do
  grep -q "^$key\[fr\]=." "$desktop" || fail "the menu entry has no $key[fr]"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "the menu entry is not valid"
fi
readme=$(dirname "$0")/../../README.md
rows=$(grep '^| `[A-Z_]*`' "$readme")
[ -n "$rows" ] || fail "no environment variables found in $readme"
# velistrom(1) gives every variable; a companion's page those whose row names it.
for page in velistrom postelle spreadwell; do
  manual=$(zcat "$work/root/usr/share/man/man1/$page.1.gz")
  given=$rows
  [ "$page" = velistrom ] || given=$(grep "\`${page^}\`" <<<"$rows")
  for v in $(cut -d'`' -f2 <<<"$given"); do
    grep -qx "\.B $v" <<<"$manual" || fail "$page(1) does not give $v"
  done
done
zcat "$work/root/usr/share/doc/velistrom/changelog.gz" | head -1 | grep -q "^velistrom ($version) " ||
  fail "the changelog does not start with version $version"
for f in Velistrom Postelle Spreadwell velistrom_webview.so velistrom_sound.so velistrom_ftp.so; do
  p=$work/root/usr/lib/velistrom/$f
  [ -f "$p" ] || continue
  readelf -S "$p" | grep -q -e '\.debug_' -e '\.symtab' && fail "not stripped: $f"
done

if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
  if grep -q '^E:' "$work/lintian.log"; then
    echo "lintian finds errors:"
    cat "$work/lintian.log"
    exit 1
  fi
fi
echo "package $version as Debian expects"
