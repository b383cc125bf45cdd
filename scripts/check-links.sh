#!/usr/bin/env bash
# Links each unit's objects with --no-undefined against the units that
# scripts/layering.txt lets it include, and fails on a symbol the unit takes
# from a unit that is not among them (a climb) unless scripts/links.txt names
# it, and on a line of scripts/links.txt that no longer matches a climb.
#   Usage: scripts/check-links.sh <folder>
# The folder (the build writes <build>/links) holds one <unit>.objects file
# per unit, an object file a line: the library's folders as src/<folder>
# names them, "vqproxy", "tools", and "test_<folder>" for the test program of
# tests/<folder>, which may take what <folder> itself may. Optional files
# there: libs (link arguments for every unit: system libraries), engine (the
# data engine's library, for every unit but vqproxy), test-libs (link
# arguments for the test programs). Only symbols that some unit defines are
# judged; the rest are the linker's and the build's business.
set -euo pipefail
links=$(realpath "$1")
cd "$(dirname "$0")/.."
layers=scripts/layering.txt
rules=scripts/links.txt

declare -A allow=() except=() used=()
order=()
while read -r kind a b rest; do
  [ "$kind" = allow ] || continue
  allow[$a]=" ${b:+$b }$rest "
  order+=("$a")
done <"$layers"
while read -r kind unit to name rest; do
  case "$kind" in
    climb)
      [ -n "$rest" ] || { echo "$rules: a climb line wants <unit> <unit it reaches> <name>  <reason>: $unit $to $name" >&2; exit 2; }
      except["$unit $to $name"]=$rest ;;
    '' | '#'*) ;;
    *) echo "$rules: unknown line: $kind $unit $to $name $rest" >&2; exit 2 ;;
  esac
done <"$rules"

# The units, lowest first as layering.txt lists them.
units=()
for u in "${order[@]}"; do [ -f "$links/$u.objects" ] && units+=("$u"); done
for f in "$links"/*.objects; do
  [ -e "$f" ] || { echo "links: no <unit>.objects files in $links" >&2; exit 2; }
  u=$(basename "$f" .objects)
  [[ $u == test_* || -n "${allow[$u]+x}" ]] || { echo "links: $u has no allow line in $layers" >&2; exit 2; }
done
tests=()
for f in "$links"/test_*.objects; do [ -e "$f" ] && tests+=("$(basename "$f" .objects)"); done

objects() { grep -v '^$' "$links/$1.objects" || true; }
extra() { [ -f "$links/$1" ] && grep -v '^$' "$links/$1" || true; }

# The units a unit may take symbols from (itself included), as layering.txt
# allows its folder: "*" or "*.public" stand for every unit.
below() {
  local unit=$1 folder=${1#test_} list v
  [ -n "${allow[$folder]+x}" ] || { echo "links: $folder has no allow line in $layers" >&2; exit 2; }
  list=${allow[$folder]}
  echo "$folder"
  for v in "${units[@]}"; do
    [ "$v" = "$folder" ] && continue
    if [[ $list == *" * "* || $list == *" *.public "* || $list == *" $v "* || $list == *" $v.public "* ]]; then
      echo "$v"
    fi
  done
}

# Which unit defines each symbol: the first in the order of the folders.
declare -A defined_in=()
for u in "${units[@]}"; do
  while read -r sym; do
    [ -n "${defined_in[$sym]+x}" ] || defined_in[$sym]=$u
  done < <(objects "$u" | xargs -r nm -g --defined-only 2>/dev/null | awk 'NF == 3 { print $3 }' | sort -u)
done

# A symbol's name as the lists write it: demangled, without its parameters
# (one line stands for every overload), spaces as "_". A class's vtable and
# type information go with its constructor (a build without optimisation
# refers to them where another does not).
name_of() {
  c++filt "$1" | sed -E -e 's/^(vtable|typeinfo|typeinfo name|VTT|construction vtable) for (([^:]*::)*)([^:]*)$/\2\4::\4/' \
    -e 's/\(.*//' -e 's/ /_/g'
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "links: $*"; failures=$((failures + 1)); }

for unit in "${units[@]}" "${tests[@]}"; do
  mapfile -t from < <(below "$unit")
  args=()
  [ "$unit" = vqproxy ] || mapfile -t -O 0 args < <(extra engine)
  mapfile -t -O "${#args[@]}" args < <(extra libs)
  [[ $unit == test_* ]] && mapfile -t -O "${#args[@]}" args < <(extra test-libs)
  mine=$(objects "$unit")
  others=$(for u in "${from[@]}"; do [ -f "$links/$u.objects" ] && objects "$u"; done | grep -vxF -f <(echo "$mine") || true)
  # A folder links as a shared library, a test program as a program.
  kind=-shared
  [[ $unit == test_* ]] && kind=
  status=0
  # shellcheck disable=SC2086
  g++ $kind -Wl,--no-undefined -Wl,--no-demangle -o "$work/$unit.out" $mine $others "${args[@]}" \
    >"$work/$unit.log" 2>&1 || status=$?
  # Undefined references are judged below; any other error stops the check.
  if [ $status -ne 0 ] && grep -v 'ld returned' "$work/$unit.log" | grep -qE 'error|cannot find|failed'; then
    fail "$unit does not link:"
    head -20 "$work/$unit.log"
    continue
  fi
  { grep -o "undefined reference to \`[^']*'" "$work/$unit.log" || true; } | sed -e "s/^undefined reference to \`//" -e "s/'$//" |
    sort -u >"$work/$unit.missing"
  echo "$mine" | xargs -r nm -u 2>/dev/null | awk 'NF >= 2 { print $NF }' | sort -u >"$work/$unit.refs"
  while read -r sym; do
    to=${defined_in[$sym]:-}
    [ -n "$to" ] || continue
    name=$(name_of "$sym")
    if [ -n "${except["$unit $to $name"]+x}" ]; then
      used["$unit $to $name"]=1
    else
      fail "$unit takes $(c++filt "$sym") from $to, which it may not (a new climb: remove it, or name it in $rules as: climb $unit $to $name  <reason>)"
    fi
  done < <(comm -12 "$work/$unit.missing" "$work/$unit.refs")
done

while IFS= read -r key; do
  [ -n "$key" ] || continue
  [ -n "${used[$key]+x}" ] || fail "stale exception in $rules (no longer a climb; delete the line): climb $key"
done < <(printf "%s\n" "${!except[@]}" | sort)

if [ "$failures" -ne 0 ]; then
  echo "links: $failures problem(s); see $rules"
  exit 1
fi
echo "links: every unit links against the units below it, but for the ${#except[@]} climb(s) in $rules"
