# Sourced by the tests that run a document's example as written: the
# example's "$ " lines split into each command and what it must show.
# shellcheck shell=sh
# split_steps EXAMPLE: $scratch/step.N.command holds the Nth "$ " line
# without its "$ ", and $scratch/step.N.shown the lines up to the next.
split_steps() {
    awk -v out="$scratch/step" '
        /^\$ / { n++; print substr($0, 3) > (out "." n ".command"); printf "" > (out "." n ".shown"); next }
        { print > (out "." n ".shown") }
    ' "$1"
}
