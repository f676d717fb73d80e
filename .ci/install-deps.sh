#!/usr/bin/env bash
# Installs on Debian (12 bookworm, 13 trixie and testing were tried) the
# packages that numecho's configurations need, in the versions the suite
# has: its default clang and that clang's runtime package, its clang-format
# and clang-tidy, one LLVM version that has clang, libc++, lld and the
# wasm32 libraries, and Wine and qemu-user under the names the suite gives
# them. Every version is read from the package lists (apt-cache,
# dpkg-query); no tool is run before it is installed. A package already
# installed is left alone, so a second run installs nothing.
#
# usage: .ci/install-deps.sh [--dry-run] [--strict] [GROUP]...
#
#   readme   cmake g++ python3 libgtest-dev: the README's build and tests
#   presets  ninja, clang and its sanitizer and fuzzer runtime, clang-format,
#            clang-tidy: the clang and asan presets, fuzzing, the checks
#   tools    valgrind, groff, file, dpkg-dev, lintian, devscripts,
#            debootstrap, git: the optional tests, the package, fresh machines
#   libc++   clang, libc++ and libc++abi of one LLVM version
#   wasi     that LLVM's clang, lld and wasm32 libraries, wasi-libc, node
#   windows  MinGW-w64 and Wine
#   cross    the Linux cross compilers and qemu-user
#   bench    libbenchmark, valgrind and time: the benchmarks and the budget
#   (every group but readme and tools also installs ninja, which the presets
#   build with)
#   all      every group above (the default)
#
# --dry-run prints what would be installed and installs nothing; it needs no
# root. --strict fails when the suite has no package for a group asked for
# (testing has no Wine); without it, such a group is reported and left out.
# A cross compiler that the suite lacks is reported and left out either way
# (Debian 12 has none for loong64, testing none for MIPS): the toolchain
# file of its preset then stops with that message, and .ci/run tests the
# preset elsewhere. NUMECHO_LLVM_VERSION=N picks the LLVM version of
# libc++ and wasi; by default it is the one whose libc++ is installed, else
# the newest the suite has with every package of both groups.
set -euo pipefail

dry_run=false
strict=false
groups=()
for argument in "$@"; do
  case $argument in
  --dry-run) dry_run=true ;;
  --strict) strict=true ;;
  readme | presets | tools | libc++ | wasi | windows | cross | bench) groups+=("$argument") ;;
  all) groups+=(readme presets tools libc++ wasi windows cross bench) ;;
  *)
    sed -n '/^# usage/,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
    exit 2
    ;;
  esac
done
[ ${#groups[@]} -gt 0 ] || groups=(readme presets tools libc++ wasi windows cross bench)

command -v apt-get >/dev/null || { echo "install-deps.sh: no apt-get: this script is for Debian"; exit 1; }
root=false
[ "$(id -u)" = 0 ] && root=true

# The suite's package lists, fetched once when they are empty or when a
# package asked for is unknown to them. Without root, lists that are there
# serve as they are; none at all is an error.
updated=false
update_lists() {
  $updated && return 1
  updated=true
  if ! $root; then
    if ! compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null; then
      echo "install-deps.sh: the package lists are empty; fetching them needs root (run it with sudo)"
      exit 1
    fi
    echo "install-deps.sh: the package lists may be out of date (apt-get update needs root)"
    return 1
  fi
  echo "install-deps.sh: apt-get update"
  # Called where set -e does not hold, so a failure is checked here.
  apt-get update -q >/dev/null || { echo "install-deps.sh: apt-get update failed"; exit 1; }
}
compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null || update_lists

installed() { [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]; }
candidate() {
  local version
  version=$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p')
  [ -n "$version" ] && [ "$version" != "(none)" ]
}
available() { installed "$1" || candidate "$1"; }
# The Depends field of a package: the installed version's, else the one
# apt would install.
depends() {
  if installed "$1"; then
    dpkg-query -W -f='${Depends}' "$1"
  else
    apt-cache show --no-all-versions "$1" 2>/dev/null | sed -n 's/^Depends: //p' | head -n 1
  fi
}
# The N of the first PREFIXN in a package's Depends: clang depends on
# clang-19, python3 on python3.13.
versioned_dependency() {
  depends "$1" | tr ',|' '\n\n' | sed -n "s/^ *$2\([0-9][0-9]*\)\( .*\)\{0,1\}\$/\1/p" | head -n 1
}

# The versions each group depends on, worked out from the package lists.
resolve() {
  clang_version=$(versioned_dependency clang 'clang-')
  python_version=$(versioned_dependency python3 'python3\.')
  [ -z "$python_version" ] || python_version=3.$python_version
  llvm_version=${NUMECHO_LLVM_VERSION:-}
  local n candidates
  candidates=$(apt-cache pkgnames libc++- | sed -n 's/^libc++-\([0-9][0-9]*\)-dev$/\1/p' | sort -rn)
  if [ -z "$llvm_version" ]; then
    for n in $candidates; do
      if installed "libc++-$n-dev" && llvm_complete "$n"; then
        llvm_version=$n
        break
      fi
    done
  fi
  if [ -z "$llvm_version" ]; then
    for n in $candidates; do
      if llvm_complete "$n"; then
        llvm_version=$n
        break
      fi
    done
  fi
  # Wine's loader and qemu-user's static programs have other package names
  # in newer suites.
  wine=$(first_available wine64 wine)
  qemu=$(first_available qemu-user-static qemu-user)
}

# The LLVM version of the shared libc++ that libc++-N-dev comes with: its
# Depends names libc++1-M (Debian 12 and 13) or libc++1 (>= M.x) (testing).
libcxx_runtime_version() {
  depends "libc++-$1-dev" | tr ',' '\n' |
    sed -n -e 's/^ *libc++1-\([0-9][0-9]*\)\( .*\)\{0,1\}$/\1/p' \
      -e 's/^ *libc++1 ([^0-9]*\([0-9]*:\)\{0,1\}\([0-9][0-9]*\)\..*$/\2/p' | head -n 1
}
# A version is complete when the suite has all of it, its shared libc++
# too: Debian 13's libc++-22-dev comes with libc++1-19, which lacks
# symbols that the 22 headers use.
llvm_complete() {
  local package
  for package in "clang-$1" "libc++-$1-dev" "libc++abi-$1-dev" "lld-$1" "libc++-$1-dev-wasm32" \
    "libc++abi-$1-dev-wasm32" "libclang-rt-$1-dev-wasm32"; do
    available "$package" || return 1
  done
  [ "$(libcxx_runtime_version "$1")" = "$1" ]
}

first_available() {
  local package
  for package in "$@"; do
    if available "$package"; then
      echo "$package"
      return
    fi
  done
}

cross=(g++-s390x-linux-gnu g++-aarch64-linux-gnu g++-i686-linux-gnu g++-arm-linux-gnueabihf
  g++-arm-linux-gnueabi g++-riscv64-linux-gnu g++-powerpc64le-linux-gnu g++-mips-linux-gnu
  g++-mips64el-linux-gnuabi64 g++-mipsel-linux-gnu g++-loongarch64-linux-gnu)

group_packages() {
  local llvm=${llvm_version:-N}
  case $1 in
  readme) echo cmake g++ python3 libgtest-dev ;;
  presets) echo ninja-build clang "libclang-rt-${clang_version:-N}-dev" clang-format clang-tidy ;;
  tools) echo valgrind groff-base file dpkg-dev lintian devscripts debootstrap git ;;
  libc++) echo "clang-$llvm libc++-$llvm-dev libc++abi-$llvm-dev googletest ninja-build" ;;
  wasi) echo "clang-$llvm lld-$llvm wasi-libc libc++-$llvm-dev-wasm32 libc++abi-$llvm-dev-wasm32" \
    "libclang-rt-$llvm-dev-wasm32 nodejs googletest ninja-build" ;;
  windows) echo g++-mingw-w64-x86-64-posix "${wine:-wine64}" googletest ninja-build ;;
  cross) echo "${cross[@]}" "${qemu:-qemu-user-static}" googletest ninja-build ;;
  bench) echo libbenchmark-dev valgrind time ninja-build ;;
  esac
}

# A package that the lists do not know may only mean stale lists: they are
# fetched once, and everything is worked out again.
all_known() {
  local group package
  for group in "${groups[@]}"; do
    for package in $(group_packages "$group"); do
      available "$package" || return 1
    done
  done
}
resolve
if ! all_known && update_lists; then
  resolve
fi

echo "install-deps.sh: Debian $(cat /etc/debian_version 2>/dev/null || echo '?'):" \
  "clang ${clang_version:-none}, Python ${python_version:-none}, LLVM ${llvm_version:-none} for libc++ and wasi," \
  "Wine ${wine:-none}, qemu ${qemu:-none}"

need=()
missing=()
no_compiler=()
for group in "${groups[@]}"; do
  lacking=()
  for package in $(group_packages "$group"); do
    if installed "$package"; then
      continue
    elif candidate "$package"; then
      [[ " ${need[*]} " == *" $package "* ]] || need+=("$package")
    elif [ "$group" = cross ] && [[ " ${cross[*]} " == *" $package "* ]]; then
      no_compiler+=("$package")
    else
      lacking+=("$package")
    fi
  done
  [ ${#lacking[@]} -eq 0 ] || missing+=("$group: ${lacking[*]}")
done

status=0
if [ ${#no_compiler[@]} -gt 0 ]; then
  echo "install-deps.sh: this suite has no cross compiler ${no_compiler[*]} (left out: their" \
    "presets cannot be built here, and .ci/run tests them on a fresh Debian 13)"
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps.sh: this suite has no package for:"
  printf '  %s\n' "${missing[@]}"
  if $strict; then
    status=1
  else
    echo "  (left out; the configurations that need them cannot be built or tested here)"
  fi
fi

if [ ${#need[@]} -eq 0 ]; then
  echo "install-deps.sh: nothing to install"
elif $dry_run; then
  echo "install-deps.sh: would install: ${need[*]}"
elif ! $root; then
  echo "install-deps.sh: installing needs root (run it with sudo): ${need[*]}"
  exit 1
else
  echo "install-deps.sh: installing: ${need[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${need[@]}"
fi
exit $status
