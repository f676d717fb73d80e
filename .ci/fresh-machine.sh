#!/usr/bin/env bash
# A newcomer's first hour, on a machine that has nothing yet: makes a fresh
# Debian 12 with debootstrap --variant=minbase, installs there only what the
# README's apt-get line names, and runs the README's two commands, as an
# ordinary user, in a clean export of HEAD (git archive). Fails if any step
# fails or any test fails; a test whose optional tool is missing must skip.
# A green run on a machine that already has every tool cannot show this.
#
# Needs root, debootstrap and git. The Debian mirror is the one this
# machine's apt uses for bookworm (NUMECHO_DEBIAN_MIRROR names another).
#
# usage: .ci/fresh-machine.sh [FOLDER]   (default build-fresh)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" = 0 ] || { echo "fresh-machine.sh needs root, for debootstrap, mount and chroot"; exit 1; }
work=$(mkdir -p "${1:-build-fresh}" && cd "${1:-build-fresh}" && pwd)
root=$work/root

# What the README tells a newcomer to run, word for word save sudo: the
# machine is entered as root to install, and the commands run as a user.
packages="cmake g++ python3 libgtest-dev"
run_command="cmake -S . -B build && cmake --build build --parallel --target numecho && (cd examples && ../build/numecho)"
test_command="cmake -S . -B build && cmake --build build --parallel && ctest --test-dir build --output-on-failure -j 8"

mirror=${NUMECHO_DEBIAN_MIRROR:-}
if [ -z "$mirror" ]; then
  # A deb822 stanza for bookworm itself (not -updates or -security) ...
  mirror=$(awk '/^URIs:/ { uri = $2 } /^Suites:/ && / bookworm( |$)/ { print uri; exit }' \
    /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
fi
if [ -z "$mirror" ]; then
  # ... or a one-line entry, its options in brackets taken out.
  mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed -E 's/\[[^]]*\]//' |
    awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' || true)
fi
mirror=${mirror:-http://deb.debian.org/debian}

unmount() { if mountpoint -q "$root/proc"; then umount "$root/proc"; fi; }
trap unmount EXIT
# An earlier run's tree goes first; a mount left in it would be removed with
# it, so it must be gone.
unmount
rm -rf --one-file-system "$root"

# Runs a step, quiet when LOG is given, whose end is shown if it fails.
step() {
  local name=$1 log=$2
  shift 2
  local start=$SECONDS
  echo "-- $name"
  if [ -n "$log" ]; then
    "$@" >"$log" 2>&1 || { tail -n 40 "$log"; echo "-- $name: failed"; exit 1; }
  else
    "$@" || { echo "-- $name: failed"; exit 1; }
  fi
  echo "-- $name: $((SECONDS - start)) s"
}
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
as_newcomer() { in_root runuser -l newcomer -c "cd numecho && $1"; }

begin=$SECONDS
step "debootstrap --variant=minbase bookworm $mirror" "$work/debootstrap.log" \
  debootstrap --variant=minbase bookworm "$root" "$mirror"
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
step "apt-get install -y $packages" "$work/apt.log" \
  in_root sh -c "apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $packages"
in_root useradd --create-home --shell /bin/bash newcomer
mkdir "$root/home/newcomer/numecho"
git archive --format=tar HEAD | tar -x -C "$root/home/newcomer/numecho"
in_root chown -R newcomer:newcomer /home/newcomer/numecho
# The two commands one after the other in the one export, as the README
# has a newcomer run them.
step "README run command" "" as_newcomer "$run_command"
step "README test command" "" as_newcomer "$test_command"
echo "fresh machine: passed in $((SECONDS - begin)) s"

unmount
rm -rf --one-file-system "$root"
