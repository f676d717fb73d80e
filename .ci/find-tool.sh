# Sourced by the checks that run an LLVM tool. find_tool TOOL NAMED prints
# the path of the one to run: NAMED when it is given (and nothing when it is
# not installed), else the suite's own TOOL, else the newest TOOL-N on the
# PATH.
find_tool() {
  local tool=$1 named=$2 newest
  if [ -n "$named" ]; then
    command -v "$named" || true
    return
  fi
  command -v "$tool" && return
  newest=$(compgen -c "$tool-" | grep -E "^$tool-[0-9]+\$" | sort -t- -k3,3nr | head -1 || true)
  [ -z "$newest" ] || command -v "$newest"
}
