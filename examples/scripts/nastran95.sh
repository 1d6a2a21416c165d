#!/bin/sh
# Solves a COSMIC deck with the NASTRAN-95 beside the checkout (../shared/judges/nastran95, run from
# the top of the checkout), writing the listing DECK.out and the solver's files beside the deck.
#   examples/scripts/nastran95.sh build/solid_bar/bar_cosmic.inp
top=$(pwd)
judge="$top/../shared/judges/nastran95"
run="$judge/run"
# The solver needs its start script, its program and its rigid formats: a partial copy is none.
for part in run nastrn.exe rf; do
  [ -e "$judge/$part" ] || { echo "nastran95: NASTRAN-95 is not whole beside the checkout: $judge/$part is missing" >&2; exit 2; }
done
cd "$(dirname "$1")" && "$run" "$(basename "$1")"
