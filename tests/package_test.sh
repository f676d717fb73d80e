#!/usr/bin/env bash
# install: installs the build with cmake --install into a temporary prefix;
# package: makes the Debian package with the build's package target, as the
# README and CI do, and unpacks it into a temporary root. In either, the
# program, its manual page as the build wrote it (gzip-compressed when
# MAN_PAGE ends in .gz), the copyright file and the changelog must be in
# place, and the program must echo the example file as the built one does.
# Every folder must be 0755 though the test runs under umask 0002, a user's
# default on Debian 13; the README's uninstall line, on the install manifest,
# must remove every file installed. The package must carry VERSION. It needs dpkg-dev and
# file: without them, the test exits with 77, skipped.
#
# usage: package_test.sh install|package BUILD_DIR SOURCE_DIR MAN_PAGE CHANGELOG VERSION
#   MAN_PAGE and CHANGELOG are the installed file names (numecho.1.gz, changelog.gz)
set -euo pipefail
kind=$1
build=$(cd "$2" && pwd)
source=$(cd "$3" && pwd)
man_page=$4
changelog=$5
version=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
umask 0002

expected=$(cd "$source/examples" && "$build/numecho")
check_tree() {
  local root=$1
  [ -x "$root/bin/numecho" ] || { echo "missing $root/bin/numecho"; exit 1; }
  local file
  for file in "share/man/man1/$man_page" share/doc/numecho/copyright "share/doc/numecho/$changelog"; do
    [ -f "$root/$file" ] || { echo "missing $root/$file"; exit 1; }
  done
  local page="$root/share/man/man1/$man_page"
  if [[ $man_page == *.gz ]]; then
    gzip -dc "$page" | cmp - "$build/doc/numecho.1" || { echo "$page is not the manual page"; exit 1; }
  else
    cmp "$page" "$build/doc/numecho.1" || { echo "$page is not the manual page"; exit 1; }
  fi
  local got
  got=$(cd "$source/examples" && "$root/bin/numecho")
  [ "$got" = "$expected" ] || { echo "the program in $root echoes the example differently"; exit 1; }
}

if [ "$kind" = install ]; then
  cmake --install "$build" --prefix "$work/prefix" --strip >/dev/null
  check_tree "$work/prefix"
  wide=$(find "$work/prefix" -type d ! -perm 0755)
  [ -z "$wide" ] || { echo "folders not 0755 under umask 0002:"; echo "$wide"; exit 1; }
  # The README's uninstall line, from the build folder: no file stays.
  xargs -d '\n' rm -f -- < "$build/install_manifest.txt"
  left=$(find "$work/prefix" ! -type d)
  [ -z "$left" ] || { echo "files left after the README's uninstall line:"; echo "$left"; exit 1; }
  echo "cmake --install and its uninstall: ok"
  exit 0
fi

# cpack's Debian generator runs file on what it packs, and dpkg-shlibdeps to
# find the package's dependencies.
for tool in dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (apt-get install dpkg-dev file)"; exit 77; }
done
# The package lands in the build folder, as numecho_VERSION_ARCH.deb.
rm -f "$build"/numecho_*.deb
cmake --build "$build" --target package >"$work/package.log" 2>&1 || { cat "$work/package.log"; exit 1; }
deb=$(ls "$build"/numecho_*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "$deb is not of version $version"; exit 1; }
wide=$(dpkg-deb -c "$deb" | awk '/^d/ && $1 != "drwxr-xr-x"')
[ -z "$wide" ] || { echo "folders of $deb not 0755 under umask 0002:"; echo "$wide"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root/usr"
# The packaged program is stripped of symbols and compiler notes.
if command -v readelf >/dev/null; then
  ! readelf -S "$work/root/usr/bin/numecho" | grep -E ' \.(comment|note|symtab) ' ||
    { echo "the packaged program keeps sections it should not"; exit 1; }
fi
echo "$(basename "$deb"):"
dpkg-deb -f "$deb" Package Version Architecture Depends Section
