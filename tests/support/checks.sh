# Sourced by the shell tests: a work folder removed at exit, and `check NAME CONDITION...`, which
# prints one line per check and leaves $fail at 1 when any failed.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {
  local name="$1"; shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; fail=1; fi
}
