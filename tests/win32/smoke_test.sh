#!/usr/bin/env bash
# Runs the Windows desktop program under Wine on a virtual X display, driven from outside by
# desktop_smoke. The work folder (with the report and the screenshot) stays for a look.
#   smoke_test.sh <wine> <desktop_smoke.exe> <kestravin.exe> <consts.txt> <work folder>
set -euo pipefail
wine=$1 smoke=$2 program=$3 consts=$4 work=$5
rm -rf "$work"
mkdir -p "$work"
exec "$(dirname "$0")/under_wine.sh" "$wine" "$smoke" "$program" "$consts" "$work"
