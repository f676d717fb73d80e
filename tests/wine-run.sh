#!/bin/sh
# Runs a Windows program under Wine, for the tests and the release check:
#   tests/wine-run.sh WINE PROGRAM [ARGUMENT]...
# WINE is Wine's loader, which the toolchain file finds. The prefix is
# WINEPREFIX, or else one of numecho's own in the user's cache (in the
# temporary folder when there is no home); Wine's own messages stay off
# unless WINEDEBUG asks for them.
#
# Every run makes sure that one Wine server is up, detached from the run's
# standard streams, and stays up for a minute after the last program ends,
# with Wine's services started by wineboot (which also makes the prefix):
# so each run is quick, and no server or service that Wine starts
# holds a test's pipes open. A lock keeps parallel tests from starting two.
set -eu
wine=$1
shift
export WINEDEBUG="${WINEDEBUG:--all}"
if [ -z "${WINEPREFIX:-}" ]; then
  if [ -n "${XDG_CACHE_HOME:-}" ] || [ -n "${HOME:-}" ]; then
    WINEPREFIX=${XDG_CACHE_HOME:-$HOME/.cache}/numecho-wine
  else
    WINEPREFIX=${TMPDIR:-/tmp}/numecho-wine-$(id -u)
  fi
fi
export WINEPREFIX
server=$(dirname "$wine")/wineserver64
[ -x "$server" ] || server=$(dirname "$wine")/wineserver
[ -x "$server" ] || server=wineserver
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  # The server needs the prefix; wineboot makes it.
  [ -d "$WINEPREFIX" ] || "$wine" wineboot </dev/null >/dev/null 2>&1 9>&- || true
  # Exits at once, with a failure, when a server of this prefix is up.
  if setsid -w "$server" -p60 </dev/null >/dev/null 2>&1 9>&-; then
    # A new server: Wine's services start now, holding no test's streams.
    "$wine" wineboot </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$WINEPREFIX.lock"
exec "$wine" "$@"
