#!/usr/bin/env bash
# check_exports.sh <library> <symbol>...: the library defines exactly these
# dynamic symbols (C++ symbols are compared demangled).
set -euo pipefail
library=$1
shift
actual=$(nm -D --defined-only --demangle "$library" | awk '{ $1=""; $2=""; sub(/^  /, ""); print }' | sort)
expected=$(printf '%s\n' "$@" | sort)
if [ "$actual" != "$expected" ]; then
  echo "exports of $library differ:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
