#!/usr/bin/env bash
# Builds every release artifact into OUTDIR from the checkout's last commit:
#
#   numecho-VERSION-PLATFORM.tar.gz   for each platform of release-platforms.txt
#                                     (beside this file): a wholly static,
#                                     stripped program, which on Linux needs
#                                     no dynamic loader and no shared library
#   numecho-VERSION-PLATFORM.zip      the same for a PLATFORM ending in
#                                     -windows, with numecho.exe
#   numecho-VERSION.tar.gz            the source
#   numecho_VERSION_amd64.deb         the Debian package
#   SHA256SUMS                        the SHA-256 sum of each of them
#
# VERSION is the one that project() of CMakeLists.txt gives in that commit,
# with ~dev after it when CHANGELOG.md's newest section there is [Unreleased].
# Each program archive unpacks to one folder, numecho-VERSION-PLATFORM, with
# the program, its manual page numecho.1, README.md, LICENSE and CHANGELOG.md.
# Each program is built with the configure preset that release-platforms.txt
# names for it, and so with that preset's toolchain file.
#
# The artifacts are the same to the byte wherever the checkout is and
# whatever the umask: everything is built from the source archive, unpacked
# in a folder of its own whose name the compiler is told to leave out, and
# every time stamp is SOURCE_DATE_EPOCH, which defaults to the time of the
# last commit. NUMECHO_MAINTAINER names the Debian package's maintainer
# ("Name <address>"); without it the package carries a placeholder.
#
# Needs git, cmake, gzip, python3, dpkg-dev and the cross compiler of each
# preset's toolchain file (CONTRIBUTING.md names their Debian packages).
# packaging/check_release.py OUTDIR checks the result.
#
# usage: packaging/release.sh OUTDIR
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: packaging/release.sh OUTDIR" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
root=$(git -C "$here" rev-parse --show-toplevel)
mkdir -p "$1"
out=$(cd "$1" && pwd)
if [ -n "$(ls -A "$out")" ]; then
  echo "$out is not empty" >&2
  exit 1
fi

: "${SOURCE_DATE_EPOCH:=$(git -C "$root" log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH
# Messages and sorting do not depend on the caller's language, nor times on
# the caller's zone. The package tools give folders and files the modes
# that the umask leaves (cpack made a package's /usr/bin 0700 under umask
# 077): everything is made under 022.
export LC_ALL=C TZ=UTC
umask 022
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
  echo "note: changes not committed are not in the release; it is built from $(git -C "$root" rev-parse --short HEAD)" >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

# The version is the one that the build of the last commit shows: CMake
# configures that commit's tree, and its cache holds the version, project()'s,
# with ~dev after it when the commit is not a release (cmake/install.cmake).
git -C "$root" archive --format=tar --prefix=head/ HEAD | tar -x -C "$work"
cmake -S "$work/head" -B "$work/build-version" "${generator[@]}" -DNUMECHO_TESTS=OFF >"$work/build-version.log" 2>&1 ||
  { cat "$work/build-version.log"; exit 1; }
version=$(sed -n 's/^NUMECHO_VERSION:INTERNAL=//p' "$work/build-version/CMakeCache.txt")
[ -n "$version" ] || { echo "CMake gives no project version for $root's last commit" >&2; exit 1; }
rm -rf "$work/head" "$work/build-version"

echo "== source archive numecho-$version.tar.gz (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
git -C "$root" archive --format=tar --prefix="numecho-$version/" HEAD | gzip -9n >"$out/numecho-$version.tar.gz"
tar -xzf "$out/numecho-$version.tar.gz" -C "$work"
src=$work/numecho-$version
# The folder the release is built in is left out of what the compiler
# writes, so that it cannot reach the program.
prefix_map="-ffile-prefix-map=$work=."

# The same build for every platform, whoever runs it. Warnings are shown but
# do not stop the release: CI's test builds, where they are errors, are
# where they are mended.
common=("${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DNUMECHO_TESTS=OFF -DNUMECHO_WERROR=OFF
        -DCMAKE_CXX_FLAGS="$prefix_map")
show_warnings() {
  grep -A3 'warning:' "$1" >&2 || true
}

# Builds numecho for one platform wholly statically with the configure
# preset that release-platforms.txt names, and packs it with its documents.
release_program() {
  local platform=$1 preset=$2
  local build=$work/build-$platform stage=$work/stage-$platform
  local name=numecho-$version-$platform program=numecho suffix=.tar.gz
  if [[ $platform == *-windows ]]; then
    program=numecho.exe suffix=.zip
  fi
  echo "== $name$suffix (preset $preset)"
  {
    cmake -S "$src" --preset "$preset" -B "$build" "${common[@]}" -DNUMECHO_FULLY_STATIC=ON &&
      cmake --build "$build" --target numecho &&
      cmake --install "$build" --prefix "$stage" --strip
  } >"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
  show_warnings "$build.log"
  mkdir "$work/$name"
  cp "$stage/bin/$program" "$work/$name/$program"
  cp "$build/doc/numecho.1" "$src/README.md" "$src/LICENSE" "$src/CHANGELOG.md" "$work/$name/"
  python3 "$here/archive.py" "$out/$name$suffix" "$work/$name"
}

# The list of the source archive, which is the last commit's.
platforms=0
while read -r platform preset _; do
  [[ -z $platform || $platform == "#"* ]] && continue
  release_program "$platform" "$preset" </dev/null
  platforms=$((platforms + 1))
done <"$src/packaging/release-platforms.txt"
[ "$platforms" -gt 0 ] || { echo "no platform in $src/packaging/release-platforms.txt" >&2; exit 1; }

echo "== Debian package"
deb_options=("${common[@]}")
[ -n "${NUMECHO_MAINTAINER:-}" ] && deb_options+=(-DCPACK_DEBIAN_PACKAGE_MAINTAINER="$NUMECHO_MAINTAINER")
{
  cmake -S "$src" -B "$work/build-deb" "${deb_options[@]}" &&
    cmake --build "$work/build-deb" --target package
} >"$work/build-deb.log" 2>&1 || { cat "$work/build-deb.log"; exit 1; }
show_warnings "$work/build-deb.log"
cp "$work"/build-deb/numecho_*.deb "$out/"

(cd "$out" && sha256sum -- numecho-* numecho_*.deb | sort -k 2 >SHA256SUMS)
cat "$out/SHA256SUMS"
