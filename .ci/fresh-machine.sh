#!/usr/bin/env bash
# A newcomer's first hour, on machines that have nothing yet: for each Debian
# suite named, makes a fresh system with debootstrap --variant=minbase, with
# sudo for an ordinary user and empty package lists, as in a fresh
# container, and runs there, as that user, in a clean export of HEAD (git
# archive), the README's commands as the README gives them: read from the
# code blocks that README.md marks with <!-- fresh-machine: NAME -->, the
# apt-get line ("install") first, then the run and test commands. Fails if
# any step fails or any test fails; a test whose optional tool is missing
# must skip. A green run on a machine that already has every tool cannot
# show this.
#
# With --checks, the same user then runs CONTRIBUTING's set-up for the
# checks (sudo .ci/install-deps.sh --strict presets bench) and the layout
# check, clang-tidy and the instruction budget, with the tools of that
# suite. With --workflow PRESET (once for each), that user last runs
# CONTRIBUTING's set-up for the Linux cross presets (sudo
# .ci/install-deps.sh --strict cross) and `cmake --workflow --preset
# PRESET`: .ci/run tests so each configuration whose compiler its own suite
# lacks.
#
# Needs root, debootstrap and git. The Debian mirror is the one this
# machine's apt uses for its own suite (NUMECHO_DEBIAN_MIRROR names another).
#
# usage: .ci/fresh-machine.sh [--checks] [--workflow PRESET]... [SUITE]...
#        (default bookworm trixie; in build-fresh/SUITE)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" = 0 ] || { echo "fresh-machine.sh needs root, for debootstrap, mount and chroot"; exit 1; }
checks=false
workflows=()
while [ $# -gt 0 ]; do
  case $1 in
  --checks) checks=true ;;
  --workflow)
    [ $# -gt 1 ] || { echo "fresh-machine.sh: --workflow needs a preset"; exit 2; }
    workflows+=("$2")
    shift
    ;;
  *) break ;;
  esac
  shift
done
suites=("$@")
[ ${#suites[@]} -gt 0 ] || suites=(bookworm trixie)

# The README's commands, each block by its name: the lines of the first
# ```sh block after its marker.
readme_block() {
  awk -v name="$1" '
    $0 ~ "^<!-- fresh-machine: " name " -->$" { marked = 1; next }
    marked && /^```sh$/ { inside = 1; next }
    inside && /^```$/ { exit }
    inside { print }
  ' README.md
}
install_lines=$(readme_block install)
command_lines=$(readme_block commands)
[ -n "$install_lines" ] && [ -n "$command_lines" ] ||
  { echo "README.md has no <!-- fresh-machine: install --> or <!-- fresh-machine: commands --> block"; exit 1; }

mirror=${NUMECHO_DEBIAN_MIRROR:-}
host_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
if [ -z "$mirror" ]; then
  # A deb822 stanza for this machine's suite itself (not -updates or -security) ...
  mirror=$(awk -v suite="$host_suite" '/^URIs:/ { uri = $2 } /^Suites:/ && $0 ~ " " suite "( |$)" { print uri; exit }' \
    /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
fi
if [ -z "$mirror" ]; then
  # ... or a one-line entry, its options in brackets taken out.
  mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed -E 's/\[[^]]*\]//' |
    awk -v suite="$host_suite" '$1 == "deb" && $3 == suite { print $2; exit }' || true)
fi
mirror=${mirror:-http://deb.debian.org/debian}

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

root=
unmount() {
  [ -n "$root" ] || return 0
  local point
  for point in "$root/proc"; do
    if mountpoint -q "$point"; then umount "$point"; fi
  done
}
trap unmount EXIT
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
as_newcomer() { in_root runuser -l newcomer -c "cd numecho && $1"; }
# Each line of a block, one after the other, in the one export; with a
# LOG, the output of all of them goes there.
run_lines() {
  local line
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    step "$line" "${2:-}" as_newcomer "$line"
  done <<<"$1"
}

for suite in "${suites[@]}"; do
  begin=$SECONDS
  echo "== fresh Debian $suite"
  root=$PWD/build-fresh/$suite/root
  mkdir -p "$(dirname "$root")"
  # An earlier run's tree goes first; a mount left in it would be removed
  # with it, so it must be gone.
  unmount
  rm -rf --one-file-system "$root"
  step "debootstrap --variant=minbase --include=sudo $suite $mirror" "$(dirname "$root")/debootstrap.log" \
    debootstrap --variant=minbase --include=sudo "$suite" "$root" "$mirror"
  mount -t proc proc "$root/proc"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # A fresh container's package lists are empty; debootstrap leaves its own.
  find "$root/var/lib/apt/lists" -maxdepth 1 -type f ! -name lock -delete
  # An ordinary user who may use sudo, as the installer makes one.
  in_root useradd --create-home --shell /bin/bash newcomer
  echo "newcomer ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/newcomer"
  chmod 440 "$root/etc/sudoers.d/newcomer"
  mkdir "$root/home/newcomer/numecho"
  git archive --format=tar HEAD | tar -x -C "$root/home/newcomer/numecho"
  in_root chown -R newcomer:newcomer /home/newcomer/numecho

  run_lines "$install_lines" "$(dirname "$root")/install.log"
  run_lines "$command_lines"
  if $checks; then
    run_lines "sudo .ci/install-deps.sh --strict presets bench" "$(dirname "$root")/install-deps.log"
    run_lines ".ci/check-format.sh
.ci/clang-tidy.sh
cmake --preset bench && cmake --build --preset bench --target numecho make_corpus floor
bench/instructions.sh build-bench"
  fi
  if [ ${#workflows[@]} -gt 0 ]; then
    run_lines "sudo .ci/install-deps.sh --strict cross" "$(dirname "$root")/install-deps-cross.log"
    run_lines "$(printf 'cmake --workflow --preset %s\n' "${workflows[@]}")"
  fi
  echo "fresh Debian $suite: passed in $((SECONDS - begin)) s"

  unmount
  rm -rf --one-file-system "$root"
done
