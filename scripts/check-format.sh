#!/usr/bin/env bash
# Checks the C++ lines changed since a base revision against .clang-format:
# only those lines, since the tree as a whole is not reformatted. Prints
# what clang-format would change and fails when it would change anything.
#   Usage: scripts/check-format.sh [base]
# The base defaults to the merge base with main, or HEAD~1 on main itself;
# the working tree's uncommitted changes count too.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=$(command -v git-clang-format-14 || command -v git-clang-format || true)
[ -n "$formatter" ] || { echo "format: git-clang-format not found (scripts/deps.sh installs clang-format)"; exit 2; }
base=${1:-}
if [ -z "$base" ]; then
  if git rev-parse -q --verify main >/dev/null && [ "$(git rev-parse HEAD)" != "$(git rev-parse main)" ]; then
    base=$(git merge-base HEAD main)
  else
    base=HEAD~1
  fi
fi
binary=$(command -v clang-format-14 || command -v clang-format)
out=$("$formatter" --binary "$binary" --diff --extensions cpp,h,inl "$base" 2>&1 || true)
if [ -z "$out" ] || [[ $out == *"no modified files to format"* ]] || [[ $out == *"did not modify any files"* ]]; then
  echo "format: the lines changed since $(git rev-parse --short "$base") are as .clang-format lays them out"
  exit 0
fi
echo "$out"
echo "format: clang-format would change the lines above (changed since $(git rev-parse --short "$base"))"
exit 1
