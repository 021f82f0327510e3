#!/usr/bin/env bash
# check_formula_exports.sh <library> --classes <class>... --functions <function>...
# The library's defined dynamic symbols (demangled) are exactly the listed
# functions plus members, virtual tables and type information of the listed
# classes; every function and every class is there.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../support/exported_symbols.sh"
library=$1
shift
classes=()
functions=()
list=
for word in "$@"; do
  case $word in
    --classes) list=classes ;;
    --functions) list=functions ;;
    *) if [ "$list" = classes ]; then classes+=("$word"); else functions+=("$word"); fi ;;
  esac
done

symbols=$(exported_symbols "$library" | uniq)
status=0

for f in "${functions[@]}"; do
  grep -qxF -- "$f" <<<"$symbols" || { echo "missing function: $f"; status=1; }
done
for c in "${classes[@]}"; do
  grep -qF -- "$c::" <<<"$symbols" || { echo "missing class: $c"; status=1; }
done

while IFS= read -r symbol; do
  known=0
  for f in "${functions[@]}"; do [ "$symbol" = "$f" ] && known=1; done
  for c in "${classes[@]}"; do
    case $symbol in
      "$c::"* | "vtable for $c" | "typeinfo for $c" | "typeinfo name for $c") known=1 ;;
    esac
  done
  [ $known = 1 ] || { echo "unexpected export: $symbol"; status=1; }
done <<<"$symbols"
exit $status
