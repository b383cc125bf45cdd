#!/usr/bin/env bash
# The layering check against small trees made here: each case writes a few
# files and a declaration, runs the check and wants it to pass or to fail
# with a given message. Usage: run.sh <path of check-layering.sh>
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rules='allow engine
allow wire    engine
allow fields  engine wire
allow tests   *
public zustock/Api.h  engine
public zustock/Wire.h wire'

failures=0
# run_case <name> <want: pass | text the output must hold> <extra rule lines> <file=content>...
run_case() {
  local name=$1 want=$2 extra=$3
  shift 3
  local root=$work/$name
  mkdir -p "$root/scripts" "$root/include/zustock" "$root/src/engine" "$root/src/wire" "$root/src/fields"
  cp "$check" "$root/scripts/check-layering.sh"
  printf '%s\n%s\n' "$rules" "$extra" >"$root/scripts/layering.txt"
  echo '#pragma once' >"$root/include/zustock/Api.h"
  echo '#pragma once' >"$root/include/zustock/Wire.h"
  echo '#pragma once' >"$root/src/fields/Access.h"
  echo '#pragma once' >"$root/src/engine/Log.h"
  local file
  for file in "$@"; do
    mkdir -p "$(dirname "$root/${file%%=*}")"
    printf '%b\n' "${file#*=}" >"$root/${file%%=*}"
  done
  local out status
  out=$("$root/scripts/check-layering.sh" 2>&1)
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

run_case downward pass '' 'src/fields/A.cpp=#include "wire/B.h"\n#include "engine/Log.h"\n#include "zustock/Wire.h"' \
  'src/wire/B.h=#pragma once'
run_case upward 'src/wire/B.cpp: #include "fields/Access.h" (wire may not include fields)' '' \
  'src/wire/B.cpp=#include "fields/Access.h"'
run_case upward_public 'wire may not include fields' 'public zustock/Fields.h fields' \
  'include/zustock/Fields.h=#pragma once' 'src/wire/B.cpp=#include "zustock/Fields.h"'
run_case own_folder pass '' 'src/wire/B.cpp=#include "C.h"\n#include "wire/C.h"' 'src/wire/C.h=#pragma once'
run_case exception pass 'except src/wire/B.cpp fields/Access.h  a reason' 'src/wire/B.cpp=#include "fields/Access.h"'
run_case stale_exception 'stale exception' 'except src/wire/B.cpp fields/Access.h  a reason' \
  'src/wire/B.cpp=#include "engine/Log.h"'
run_case public_includes_internal 'public header includes internal' '' \
  'include/zustock/Wire.h=#include "engine/Log.h"'
run_case undeclared_public 'public header not declared' '' 'include/zustock/New.h=#pragma once'
run_case not_found 'not found' '' 'src/wire/B.cpp=#include "wire/Missing.h"'
run_case tests_anything pass '' 'tests/wire/T.cpp=#include "fields/Access.h"\n#include "wire/../fields/Access.h"'
run_case system_includes_ignored pass '' 'src/engine/A.cpp=#include <fields/Access.h>\n#include <vector>'

[ $failures -eq 0 ] && echo "layering check: every case as wanted"
exit $failures
