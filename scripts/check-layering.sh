#!/usr/bin/env bash
# Checks every #include "..." of the tree against scripts/layering.txt:
# fails on an include that the declared layers do not allow, on a header
# that cannot be found, on a public header including an internal one, and
# on an exception that no longer occurs. Usage: scripts/check-layering.sh
set -euo pipefail
cd "$(dirname "$0")/.."
rules=scripts/layering.txt

declare -A allow=() public=() except=() used=()
while read -r kind a b rest; do
  case "$kind" in
    allow) allow[$a]=" ${b:+$b }$rest " ;;
    public) public[$a]=$b ;;
    except) except["$a $b"]=$rest ;;
    '' | '#'*) ;;
    *) echo "$rules: unknown line: $kind $a $b $rest" >&2; exit 2 ;;
  esac
done <"$rules"

# The layer of a public header path relative to include/, or empty.
public_layer() {
  local h=$1 p
  [ -n "${public[$h]:-}" ] && { echo "${public[$h]}"; return; }
  for p in "${!public[@]}"; do
    [[ $p == */ && $h == "$p"* ]] && { echo "${public[$p]}"; return 0; }
  done
  return 0  # not declared: empty
}

# The unit of a file path relative to the root; "?" when none is declared.
unit_of() {
  local f=$1
  case "$f" in
    include/*)
      local l
      l=$(public_layer "${f#include/}")
      echo "${l:-?}.public" ;;
    src/*) f=${f#src/}; echo "${f%%/*}" ;;
    vqproxy/* | dataset/* | tools/* | python/* | tests/* | bench/* | fuzz/*) echo "${f%%/*}" ;;
    *) echo "?" ;;
  esac
}

# Where the compiler finds a quoted include: the including file's folder,
# then the include paths of the builds.
resolve() {
  local from=$1 inc=$2 d
  for d in "$(dirname "$from")" include src tests tests/support dataset tools; do
    [ -f "$d/$inc" ] && { realpath -m --relative-to=. "$d/$inc"; return 0; }
  done
  return 0  # not found: empty
}

allowed() {  # allowed <from unit> <to unit>
  local from=$1 to=$2 list
  [ "${from%.public}" = "${to%.public}" ] && return 0
  [ "${from%.public}" = umbrella ] && from=umbrella
  list=${allow[${from%.public}]:-}
  [[ $list == *" * "* ]] && return 0
  [[ $to == *.public && $list == *" *.public "* ]] && return 0
  [[ $list == *" $to "* ]] && return 0
  [[ $to == *.public && $list == *" ${to%.public} "* ]] && return 0
  return 1
}

dirs=()
for d in include src vqproxy dataset tools python tests bench fuzz; do [ -d "$d" ] && dirs+=("$d"); done
files=$(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
[ -n "$files" ] || { echo "layering: no source files found"; exit 2; }

failures=0
fail() { echo "layering: $*"; failures=$((failures + 1)); }

while IFS= read -r file; do
  from=$(unit_of "$file")
  [ "$from" = "?.public" ] && fail "$file: public header not declared in $rules"
  while IFS= read -r inc; do
    [ -n "$inc" ] || continue
    target=$(resolve "$file" "$inc")
    if [ -z "$target" ]; then
      fail "$file: #include \"$inc\" not found"
      continue
    fi
    to=$(unit_of "$target")
    if [[ $from == *.public && $to != *.public ]]; then
      fail "$file: public header includes internal \"$inc\""
    elif ! allowed "$from" "$to"; then
      if [ -n "${except["$file $inc"]+x}" ]; then
        used["$file $inc"]=1
      else
        fail "$file: #include \"$inc\" ($from may not include $to)"
      fi
    fi
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
done <<<"$files"

for key in "${!except[@]}"; do
  [ -n "${used[$key]+x}" ] || fail "stale exception in $rules (the include is gone or allowed): $key"
done

if [ "$failures" -ne 0 ]; then
  echo "layering: $failures problem(s); see $rules"
  exit 1
fi
echo "layering: every include is allowed by $rules"
