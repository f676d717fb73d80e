#!/usr/bin/env bash
# A newcomer's first hour, on machines that have nothing yet: for each Debian
# suite named, makes a fresh system with debootstrap --variant=minbase, with
# sudo and git for an ordinary user and empty package lists, as in a fresh
# container. That user, in a login session of the suite's own (su -l, so
# with the suite's default umask: 0002 on Debian 13), clones HEAD of this
# checkout (from a bundle) and runs there the README's commands as the
# README gives them: read from the code blocks that README.md marks with
# <!-- fresh-machine: NAME -->, the apt-get line ("install") first, then the
# run and test commands. Fails if any step fails or any test fails; a test
# whose optional tool is missing must skip. A green run on a machine that
# already has every tool cannot show this.
#
# With --checks, the same user then runs CONTRIBUTING's set-up for the
# checks (sudo .ci/install-deps.sh --strict presets bench) and the layout
# check, clang-tidy and the instruction budget, with the tools of that
# suite. With --presets, that user runs CONTRIBUTING's whole set-up (sudo
# .ci/install-deps.sh, which leaves out what the suite lacks) and then
# `cmake --workflow --preset PRESET` for each preset whose workflow runs the
# tests (cmake/presets.py tested) and that the suite can build there
# (cmake/presets.py buildable): the suite itself decides which. With
# --workflow PRESET (once for each), that preset must be built there: it
# fails when the suite cannot build it (.ci/run names so each preset that
# its own suite cannot build).
#
# Each step has a time bound (NUMECHO_FRESH_STEP_LIMIT seconds, 1800 by
# default) and prints its time; a failure names the suite and the step,
# for a preset "fresh Debian trixie: preset ppc64le failed".
# NUMECHO_FRESH_SKIP="PRESET..." leaves those presets out of --presets and
# says so: for local runs only, to time the rest while a preset is known to
# fail; CI sets none.
#
# Needs root, debootstrap and git. The Debian mirror is the one this
# machine's apt uses for its own suite (NUMECHO_DEBIAN_MIRROR names another).
#
# usage: .ci/fresh-machine.sh [--checks] [--presets] [--workflow PRESET]... [SUITE]...
#        (default bookworm trixie; in build-fresh/SUITE)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" = 0 ] || { echo "fresh-machine.sh needs root, for debootstrap, mount and chroot"; exit 1; }
checks=false
presets=false
workflows=()
while [ $# -gt 0 ]; do
  case $1 in
  --checks) checks=true ;;
  --presets) presets=true ;;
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
limit=${NUMECHO_FRESH_STEP_LIMIT:-1800}
skipped=${NUMECHO_FRESH_SKIP:-}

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

# The suite and step named in every line that tells of a step's end.
where=
# Runs a step, quiet when LOG is given, whose end is shown if it fails,
# and prints its time, and the processor time of all that it ran.
step() {
  local name=$1 log=$2
  shift 2
  local status=0 TIMEFORMAT="-- $name: %0R s (%0U s user, %0S s system)"
  echo "-- $name"
  time {
    if [ -n "$log" ]; then
      "$@" >"$log" 2>&1 || status=$?
    else
      "$@" || status=$?
    fi
  }
  [ $status -eq 0 ] || [ -z "$log" ] || tail -n 40 "$log"
  if [ $status -eq 124 ]; then
    echo "$where: $name did not end within $limit s"
    exit 1
  elif [ $status -ne 0 ]; then
    echo "$where: $name failed"
    exit 1
  fi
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
# Every command in the fresh system, and so every step, ends within the
# time bound (timeout's status 124 says that it did not).
bounded() { timeout --kill-after=30 "$limit" "$@"; }
in_root() { bounded chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
# A login of the newcomer's, through the suite's own PAM session (su -l, as
# a login goes through its common-session), which sets the suite's default
# umask. It starts from 0022, the umask that the kernel gives init and so
# every session, whatever this script's caller had: Debian 13's pam_umask
# only turns it into 0002 (USERGROUPS_ENAB), and runuser -l, whose session
# has no pam_umask, would keep the caller's.
as_newcomer() { (umask 022 && in_root su -l newcomer -c "$1" </dev/null); }
in_clone() { as_newcomer "cd numecho && $1"; }
# Each line of a block, one after the other, in the one clone; with a
# LOG, the output of all of them goes there.
run_lines() {
  local line
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    step "$line" "${2:-}" in_clone "$line"
  done <<<"$1"
}

branch=$(git symbolic-ref -q HEAD || true)

for suite in "${suites[@]}"; do
  begin=$SECONDS
  where="fresh Debian $suite"
  echo "== fresh Debian $suite"
  root=$PWD/build-fresh/$suite/root
  mkdir -p "$(dirname "$root")"
  # An earlier run's tree goes first; a mount left in it would be removed
  # with it, so it must be gone.
  unmount
  rm -rf --one-file-system "$root"
  # A suite newer than this machine's debootstrap (testing's codename)
  # takes the script of unstable, which every suite since Debian 9 shares.
  script=()
  [ -e "/usr/share/debootstrap/scripts/$suite" ] || script=(/usr/share/debootstrap/scripts/sid)
  step "debootstrap --variant=minbase --include=sudo,git $suite $mirror" "$(dirname "$root")/debootstrap.log" \
    bounded debootstrap --variant=minbase --include=sudo,git "$suite" "$root" "$mirror" "${script[@]}"
  codename=$(. "$root/etc/os-release" && echo "${VERSION_CODENAME:-$suite}")
  [ "$codename" = "$suite" ] || where="fresh Debian $suite ($codename)"
  mount -t proc proc "$root/proc"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # The mirror may serve a Release file past its Valid-Until (testing's,
  # when the mirror is a snapshot): apt would then refuse the suite's
  # lists. Only then, this system's apt is told not to check it.
  valid_until=$(find "$root/var/lib/apt/lists" -maxdepth 1 -name '*Release' -exec sed -n 's/^Valid-Until: //p' {} + |
    head -n 1)
  if [ -n "$valid_until" ] && [ "$(date -d "$valid_until" +%s)" -lt "$(date +%s)" ]; then
    echo "-- the Release file of $suite expired on $valid_until: its apt is told not to check that"
    echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99numecho-expired-release"
  fi
  # A fresh container's package lists are empty; debootstrap leaves its own.
  find "$root/var/lib/apt/lists" -maxdepth 1 -type f ! -name lock -delete
  # An ordinary user who may use sudo, as the installer makes one.
  in_root useradd --create-home --shell /bin/bash newcomer
  echo "newcomer ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/newcomer"
  chmod 440 "$root/etc/sudoers.d/newcomer"
  # HEAD of this checkout, on its branch where it is on one, for the
  # newcomer's git clone.
  git bundle create "$root/tmp/numecho.bundle" HEAD ${branch:+"$branch"} 2>/dev/null
  chmod 644 "$root/tmp/numecho.bundle"
  echo "-- the newcomer's umask: $(as_newcomer umask)"
  step "git clone /tmp/numecho.bundle numecho" "" as_newcomer "git clone -q /tmp/numecho.bundle numecho"

  run_lines "$install_lines" "$(dirname "$root")/install.log"
  run_lines "$command_lines"
  if $presets || [ ${#workflows[@]} -gt 0 ]; then
    run_lines "sudo .ci/install-deps.sh" "$(dirname "$root")/install-deps.log"
  elif $checks; then
    run_lines "sudo .ci/install-deps.sh --strict presets bench" "$(dirname "$root")/install-deps.log"
  fi
  if $checks; then
    run_lines ".ci/check-format.sh
.ci/clang-tidy.sh
cmake --preset bench && cmake --build --preset bench --target numecho make_corpus floor
bench/instructions.sh build-bench"
  fi
  # The presets to build here: with --presets every tested one that the
  # suite can build, and those that --workflow names in any case.
  build=("${workflows[@]}")
  if $presets; then
    while IFS=$'\t' read -r name _; do
      [[ " ${workflows[*]} " != *" $name "* ]] || continue
      if [[ " $skipped " == *" $name "* ]]; then
        echo "-- preset $name: left out (NUMECHO_FRESH_SKIP)"
      elif ! why=$(in_clone "python3 cmake/presets.py buildable $name" 2>&1); then
        # The toolchain file's message, on one line.
        why=$(echo "$why" | tr -s '\n ' '  ' | sed -E 's/^CMake Error at [^ ]+ \(message\): //; s/ Call Stack .*//')
        echo "-- preset $name: not on this suite: $why"
      else
        build+=("$name")
      fi
    done < <(in_clone "python3 cmake/presets.py tested")
  fi
  for name in "${build[@]}"; do
    step "preset $name" "" in_clone "cmake --workflow --preset $name"
  done
  echo "fresh Debian $suite: passed in $((SECONDS - begin)) s"

  unmount
  rm -rf --one-file-system "$root"
done
