#!/usr/bin/env bash
# Checks that the manual names every option a program's --help shows: each "--name" in the
# help text must appear, as a whole word, in the program's page of docs/. Fails naming every
# option a page lacks.
# Usage: options_test.sh <program> <page> [<program> <page>]...
set -uo pipefail
if [ $# -eq 0 ] || [ $(($# % 2)) -ne 0 ]; then
  echo "usage: $0 <program> <page> [<program> <page>]..." >&2
  exit 2
fi

failed=0
while [ $# -gt 0 ]; do
  program=$1 page=$2
  shift 2
  name=$(basename "$program")
  if [ ! -r "$page" ]; then
    echo "FAIL: $name: its page $page cannot be read"
    failed=1
    continue
  fi
  # --help needs no display, not even from the desktop program.
  if ! help=$(QT_QPA_PLATFORM=offscreen "$program" --help 2>&1); then
    echo "FAIL: $name --help did not succeed:"
    echo "$help"
    failed=1
    continue
  fi
  mapfile -t options < <(grep -oE '(^|[^A-Za-z0-9_-])--[A-Za-z][A-Za-z0-9-]*' <<< "$help" |
                         sed -E 's/^[^-]*//; s/-+$//' | sort -u)
  if [ ${#options[@]} -eq 0 ]; then
    echo "FAIL: $name --help names no option:"
    echo "$help"
    failed=1
    continue
  fi
  missing=()
  for option in "${options[@]}"; do
    grep -qE -- "(^|[^A-Za-z0-9_-])${option}([^A-Za-z0-9_-]|\$)" "$page" || missing+=("$option")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "FAIL: $(basename "$page") lacks $name's ${missing[*]}"
    failed=1
  else
    echo "ok: $(basename "$page") names $name's ${options[*]}"
  fi
done
exit $failed
