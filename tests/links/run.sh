#!/usr/bin/env bash
# The link check against small trees made here: three folders (low, mid,
# high, each allowed the ones before it) and a test program of low, built
# from one-line sources; each case wants the check to pass or to fail with a
# given message. Usage: run.sh <path of check-links.sh>
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

layers='allow low
allow mid  low
allow high low mid
allow tests *'

failures=0
# run_case <name> <want: pass | text the output must hold> <links.txt lines> <unit=source>...
# Every unit not given has an empty source.
run_case() {
  local name=$1 want=$2 rules=$3
  shift 3
  local root=$work/$name
  mkdir -p "$root/scripts" "$root/links" "$root/obj"
  cp "$check" "$root/scripts/check-links.sh"
  echo "$layers" >"$root/scripts/layering.txt"
  printf '%b\n' "$rules" >"$root/scripts/links.txt"
  declare -A source=([low]='int low() { return 1; }' [mid]='int mid() { return 2; }' [high]='int high() { return 3; }'
    [test_low]='int test() { return 0; }')
  local given unit
  for given in "$@"; do source[${given%%=*}]=${given#*=}; done
  for unit in "${!source[@]}"; do
    printf '%b\n' "${source[$unit]}" >"$root/obj/$unit.cpp"
    g++ -fPIC -c -o "$root/obj/$unit.o" "$root/obj/$unit.cpp" || { echo "case $name: $unit does not compile"; failures=$((failures + 1)); return; }
    echo "$root/obj/$unit.o" >"$root/links/$unit.objects"
  done
  local out status
  out=$("$root/scripts/check-links.sh" "$root/links" 2>&1)
  status=$?
  if [ "$want" = pass ]; then
    [ $status -eq 0 ] && return
  elif [ $status -ne 0 ] && [[ $out == *"$want"* ]]; then
    return
  fi
  echo "case $name: wanted '$want', got status $status:"
  echo "$out"
  failures=$((failures + 1))
}

run_case downward pass '' 'high=int low(); int mid(); int high() { return low() + mid(); }'
run_case climb 'low takes mid() from mid, which it may not' '' 'low=int mid(); int low() { return mid(); }'
run_case climb_to_variable 'mid takes ns::table from high' '' \
  'mid=namespace ns { extern int table; } int mid() { return ns::table; }' 'high=namespace ns { int table = 4; }'
run_case named_climb pass 'climb low mid mid  a reason' 'low=int mid(); int low() { return mid(); }'
run_case one_line_for_overloads pass 'climb low high k::f  a reason' \
  'low=struct k { static int f(int); static int f(); }; int low() { return k::f() + k::f(1); }' \
  'high=struct k { static int f(int); static int f(); }; int k::f(int) { return 1; } int k::f() { return 2; }'
run_case type_information_goes_with_the_constructor pass 'climb low high X::X  a reason' \
  'low=#include <typeinfo>\nstruct X { virtual ~X(); };\nint low() { return typeid(X).name()[0]; }' \
  'high=struct X { virtual ~X(); }; X::~X() {}'
run_case reached_unit_is_part_of_the_line 'low takes high() from high' 'climb low mid high  a reason' \
  'low=int high(); int low() { return high(); }'
run_case stale_exception 'stale exception in scripts/links.txt (no longer a climb; delete the line): climb low mid mid' \
  'climb low mid mid  a reason'
run_case lower_climb_not_charged_twice 'links: 1 problem(s)' '' 'low=int high(); int low() { return high(); }'
run_case test_program_takes_its_folder pass '' 'test_low=int low(); int main() { return low(); }'
run_case test_program_climbs 'test_low takes mid() from mid' '' 'test_low=int mid(); int main() { return mid(); }'
run_case outside_symbols_not_judged pass '' 'low=int elsewhere(); int low() { return elsewhere(); }'
run_case reason_required 'a climb line wants' 'climb low mid mid'
run_case unknown_line 'unknown line' 'exempt low mid mid  a reason'

[ $failures -eq 0 ] && echo "link check: every case as wanted"
exit $failures
