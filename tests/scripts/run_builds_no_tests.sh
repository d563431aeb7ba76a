#!/usr/bin/env bash
# The run command must build only what it runs: nothing that building its
# targets takes may be compiled under tests/ or bench/, nor link GoogleTest.
set -euo pipefail
src=$1 dir=$2
mapfile -t targets < <("$src/scripts/run-targets" "$dir")
printf 'run builds: %s\n' "${targets[*]}"
for t in est03 est03-host est03-hostdb; do
  printf '%s\n' "${targets[@]}" | grep -qx "$t" || { echo "the run command does not build $t" >&2; exit 1; }
done

commands=$(ninja -C "$dir" -t commands "${targets[@]}")
[ -n "$commands" ] || { echo "ninja listed no commands for the run's targets" >&2; exit 1; }
bad=0
if grep -oE -- ' -o (tests|bench)/[^ ]*' <<<"$commands" | sort -u | sed 's/^ -o /builds /' >&2; then bad=1; fi
if grep -qE 'libgtest|-lgtest' <<<"$commands"; then echo "a run target links GoogleTest" >&2; bad=1; fi

# The check itself must be able to fail: the test build set does hold tests.
if [ -z "$(ninja -C "$dir" -t commands all | grep -oE -- ' -o tests/[^ ]*' | head -n 1)" ]; then
  echo "no test outputs in the full build: the check cannot see them" >&2
  exit 1
fi
exit $bad
