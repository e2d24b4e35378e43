# fzf with petpeek's report in the preview pane for C64 files, and the
# first lines of every other file. Source it from ~/.bashrc or ~/.zshrc
# (or copy the function), then run c64find, with any fzf options after it.
# fzf quotes the file name that {} stands for.

c64find() {
    fzf --preview 'petpeek-preview {} 2>&1 || head -n 100 {}' "$@"
}
