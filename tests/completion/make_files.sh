#!/bin/sh
# Makes, in the current folder, the files that the completion tests
# complete among: C64 names in every case, a newline, a blank, a dash,
# a quote, a dollar sign and a letter beyond ASCII.
set -e
mkdir sub
touch game.d64 GAME2.D64 tune.sid notes.txt "a b.prg" x.p00 x.P99 readme.md -- -h.prg
touch x.Prg y.prg Z.T64 sub/inner.PRG "new
line.d64" "q'uote.prg" "d\$ollar.prg" über.prg
