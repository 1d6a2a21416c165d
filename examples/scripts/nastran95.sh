#!/bin/sh
# Solves a COSMIC deck with the NASTRAN-95 beside the checkout (../shared/judges/nastran95, run from
# the top of the checkout), writing the listing DECK.out and the solver's files beside the deck.
#   examples/scripts/nastran95.sh build/solid_bar/bar_cosmic.inp
top=$(pwd)
run="$top/../shared/judges/nastran95/run"
[ -x "$run" ] || { echo "nastran95: no solver at $run" >&2; exit 2; }
cd "$(dirname "$1")" && "$run" "$(basename "$1")"
