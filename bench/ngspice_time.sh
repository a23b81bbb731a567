#!/bin/sh
# ngspice's own analysis time on the benchmarks' full grid (tests/circuit_grid.h, the deck of the ngspice test):
# one DC operating point (the best of five runs of 400 in a row) and 20 s in time at the Measure view's step (four
# steps a frame), against BM_SolveFullGrid and 1200 x BM_TransientFrameFullGrid.
set -e
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
deck() {
    cat <<DECK
full grid
.model dsi D(IS=1e-14)
v10 t in10 dc 12
hin10 in10 m0 v10 1e-6
r19 m0 0 1000
r11 t m1 100
r20 m1 0 470
r12 t m2 220
d21 m2 0 dsi
d13 t m3 dsi
r22 m3 0 68
c14 t m4 1
r23 m4 0 150
r15 t m5 47
r24 m5 0 1
r16 t m6 1
r25 m6 0 680
vc17 t m7 dc 0
r26 m7 0 820
r18 t m8 330
l27 m8 0 10
.control
$1
rusage totiter
rusage time
.endc
.end
DECK
}
seconds() { ngspice -b "$1" 2>&1 | sed -n 's/^Total analysis time (seconds) = //p' | tail -1; }
deck "repeat 400
op
destroy all
end" > "$dir/op.cir"
deck "tran 4.1666666666666667e-3 20 0 4.1666666666666667e-3 uic" > "$dir/tran.cir"
best=
for run in 1 2 3 4 5; do
    t=$(seconds "$dir/op.cir")
    best=$(echo "$t $best" | awk '{ m = $1; for (i = 2; i <= NF; ++i) if ($i < m) m = $i; print m }')
done
echo "DC operating point: $(echo "$best" | awk '{ printf "%.1f", $1 / 400 * 1e6 }') us each (best of 5 x 400)"
best=
for run in 1 2 3 4 5; do
    t=$(seconds "$dir/tran.cir")
    best=$(echo "$t $best" | awk '{ m = $1; for (i = 2; i <= NF; ++i) if ($i < m) m = $i; print m }')
done
echo "20 s in time, 4800 steps: $(echo "$best" | awk '{ printf "%.1f", $1 * 1e3 }') ms (best of 5)"
