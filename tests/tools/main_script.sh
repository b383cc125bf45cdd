#!/usr/bin/env bash
# scripts/main.sh prints the program's output alone on the standard output:
# what installing and building print goes to the standard error. Run on a
# copy of main.sh with a stand-in deps.sh that reports an install and a
# stand-in cmake that "builds" a program printing one line, so that nothing
# is installed or built here.
#   usage: main_script.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
rm -rf "$work"
mkdir -p "$work/tree/scripts" "$work/bin"
cp "$source_dir/scripts/main.sh" "$work/tree/scripts/"
printf '#!/usr/bin/env bash\necho "installing: stand-in"\n' >"$work/tree/scripts/deps.sh"
chmod +x "$work/tree/scripts/deps.sh"
cat >"$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "-- configuring (stand-in cmake $*)"
if [ "$1" = "--build" ]; then
  mkdir -p "$2/tools"
  printf '#!/usr/bin/env bash\necho "program: $*"\n' >"$2/tools/zustock"
  chmod +x "$2/tools/zustock"
  echo "[100%] Built target zustock_tool"
fi
STUB
chmod +x "$work/bin/cmake"
PATH="$work/bin:$PATH" "$work/tree/scripts/main.sh" >"$work/out" 2>"$work/err"
PATH="$work/bin:$PATH" "$work/tree/scripts/main.sh" ticks --last 1 TX202108 >"$work/out2" 2>>"$work/err"
status=0
if [ "$(cat "$work/out")" != "program: board" ]; then
  echo "main.sh without arguments printed on stdout:"; cat "$work/out"; status=1
fi
if [ "$(cat "$work/out2")" != "program: ticks --last 1 TX202108" ]; then
  echo "main.sh ticks printed on stdout:"; cat "$work/out2"; status=1
fi
if ! grep -q "Built target zustock_tool" "$work/err" || ! grep -q "installing: stand-in" "$work/err"; then
  echo "the build's lines are not on stderr:"; cat "$work/err"; status=1
fi
exit $status
