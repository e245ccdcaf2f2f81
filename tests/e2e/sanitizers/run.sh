#!/usr/bin/env bash
# Runs end-to-end tests against the program built with AddressSanitizer and
# UndefinedBehaviorSanitizer (scripts/build.sh asan): by default a set that crosses the bridge, the
# reply order, the held text, the shared replies, the input-order hold and the window keeper, or
# the test files named on the command line. Every report a sanitizer writes (an error, or memory
# the program leaked) is printed and fails the run. leaks.supp and undefined.supp name what the
# libraries under the program leak and the checks that cannot hold where the program meets WebKit.
#
# Only the program is sanitized: WebKit runs the page in its own processes, which load the
# program's extension of the web process unsanitized (see src/shell/CMakeLists.txt).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
files=()
for file in "$@"; do files+=("$(realpath "$file")"); done
[ ${#files[@]} -gt 0 ] || files=("$here"/../{bridge,input_order,window,window_small_screen,page_crash}.test.mjs)

tree=$repo/build/asan
if [ ! -x "$tree/src/shell/vesperline" ]; then
  echo "e2e: the sanitized program is not built ($tree/src/shell/vesperline); run scripts/build.sh asan first" >&2
  exit 1
fi
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT

# Full stack unwinding on every allocation, so that a leak's report shows the library path that
# leaks.supp matches (the system's libraries are built without frame pointers). GLib's slice
# allocator is replaced by malloc, so that the sanitizers see every GLib allocation.
status=0
VESPERLINE_PROGRAM=$tree/src/shell/vesperline \
  VESPERLINE_GATEWAY_DRIVER=$tree/tests/tools/gateway_driver \
  ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=30:log_path=$reports/asan" \
  LSAN_OPTIONS="suppressions=$here/leaks.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:suppressions=$here/undefined.supp:log_path=$reports/ubsan" \
  G_SLICE=always-malloc \
  "$here/../run.sh" "${files[@]}" || status=$?

for report in "$reports"/*; do
  [ -e "$report" ] || continue
  echo "== sanitizer report $(basename "$report")" >&2
  cat "$report" >&2
  status=1
done
exit "$status"
