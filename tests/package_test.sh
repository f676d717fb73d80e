#!/usr/bin/env bash
# Installs the build with cmake --install into a temporary prefix, and makes
# the Debian package and unpacks it into a temporary root; in both, the
# program and its manual page must be in place and the program must echo the
# example file as the built one does.
#
# usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected=$(cd "$source/examples" && "$build/numecho")
check_tree() {
  local root=$1
  [ -x "$root/bin/numecho" ] || { echo "missing $root/bin/numecho"; exit 1; }
  [ -f "$root/share/man/man1/numecho.1" ] || { echo "missing $root/share/man/man1/numecho.1"; exit 1; }
  local got
  got=$(cd "$source/examples" && "$root/bin/numecho")
  [ "$got" = "$expected" ] || { echo "the program in $root echoes the example differently"; exit 1; }
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix"
echo "cmake --install: ok"

if ! command -v dpkg-deb >/dev/null; then
  echo "no dpkg-deb: package not checked"
  exit 0
fi
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root/usr"
echo "$(basename "$deb"):"
dpkg-deb -f "$deb" Package Version Architecture Depends Section
