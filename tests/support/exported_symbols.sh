#!/usr/bin/env bash
# Sourced by the export checks: exported_symbols <library> prints the
# library's defined dynamic symbols, C++ symbols demangled, one a line,
# sorted.
exported_symbols() {
  nm -D --defined-only --demangle "$1" | awk '{ $1=""; $2=""; sub(/^  /, ""); print }' | sort
}
