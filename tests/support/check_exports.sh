#!/usr/bin/env bash
# check_exports.sh <library> <symbol>...: the library defines exactly these
# dynamic symbols (C++ symbols are compared demangled).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/exported_symbols.sh"
library=$1
shift
actual=$(exported_symbols "$library")
expected=$(printf '%s\n' "$@" | sort)
if [ "$actual" != "$expected" ]; then
  echo "exports of $library differ:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
