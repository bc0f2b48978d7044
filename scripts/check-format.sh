#!/usr/bin/env bash
# Fails when a C++ file in the tree is not formatted by the project's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz cmake -name '*.cpp' -o -name '*.h')
if ! out=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
  printf 'not formatted (run: clang-format -i FILE):\n' >&2
  printf '%s\n' "$out" | grep -oE '^[^:]+\.(cpp|h)' | sort -u | sed 's/^/  /' >&2
  exit 1
fi
echo "formatting: ${#files[@]} files as .clang-format says"
