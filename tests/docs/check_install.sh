#!/bin/sh
# Installs a build into a scratch prefix and checks that the program, its
# manual page, its license, the preview command, the snippets and the shell
# completions land in the usual places and work from there; then installs
# it as a user would, with --prefix ~/.local, and checks that bash, zsh and
# fish find their completion there.
# Usage: check_install.sh build-folder build/samples/sample.d64
set -eu
build=$1 sample=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
# The shells below read nothing of the user's set-up: their home is
# $prefix/home, with no XDG folder or start-up variable from outside.
# shellcheck source=tests/support/hermetic.sh
. "${0%/*}/../support/hermetic.sh"
# shellcheck source=tests/support/sample_reports.sh
. "${0%/*}/../support/sample_reports.sh"
hermetic_environment "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/petpeek" && test -x "$prefix/bin/petpeek-show" || { echo "no bin/petpeek"; exit 1; }
for file in share/man/man1/petpeek.1.gz share/man/man1/petpeek-preview.1.gz share/doc/petpeek/copyright share/doc/petpeek/changelog.gz \
        share/bash-completion/completions/petpeek share/zsh/site-functions/_petpeek \
        share/fish/vendor_completions.d/petpeek.fish share/bash-completion/completions/petpeek-show \
        share/zsh/site-functions/_petpeek-show share/fish/vendor_completions.d/petpeek-show.fish \
        share/petpeek/mc.ext.ini share/petpeek/fzf.sh \
        share/petpeek/fzf.fish share/petpeek/vifmrc; do
    test -f "$prefix/$file" || { echo "no $file"; exit 1; }
done
# The package's own changelog and lintian overrides are the .deb's alone.
for file in share/doc/petpeek/changelog.Debian.gz share/lintian; do
    [ ! -e "$prefix/$file" ] || { echo "a plain install holds $file, which only the .deb carries"; exit 1; }
done
"$prefix/bin/petpeek" "$sample" >/dev/null
gzip -dc "$prefix/share/man/man1/petpeek.1.gz" | grep -q '^\.TH PETPEEK 1' || { echo "manual page does not unpack"; exit 1; }
for program in bin/petpeek-preview share/petpeek/ranger-scope.sh share/petpeek/lf-previewer share/petpeek/nnn-plugin \
        share/petpeek/nnn-preview; do
    test -x "$prefix/$program" || { echo "no $program"; exit 1; }
done
"$prefix/bin/petpeek-preview" "$sample" > "$prefix/preview.out" || { echo "petpeek-preview failed"; exit 1; }
sample_d64_report | cmp -s - "$prefix/preview.out" || { echo "petpeek-preview differs from sample.d64's report"; exit 1; }

# A user's own install: each shell, started as that user, finds its
# completion below ~/.local, with ~/.local/bin on PATH (zsh once ~/.local's
# folder is on its fpath, which zsh leaves to the user).
home=$HOME
cmake --install "$build" --prefix "$home/.local" >/dev/null
found=$(HOME=$home env -u XDG_DATA_HOME -u XDG_DATA_DIRS bash -c \
    '. /usr/share/bash-completion/bash_completion && __load_completion petpeek && complete -p petpeek')
[ "$found" = "complete -F _petpeek petpeek" ] || { echo "bash does not find the completion in ~/.local: $found"; exit 1; }
found=$(HOME=$home PATH="$home/.local/bin:$PATH" env -u XDG_DATA_HOME fish -c 'complete -C"petpeek -"' | cut -f1 | paste -sd' ' -)
[ "$found" = "-a -f -h" ] || { echo "fish does not find the completion in ~/.local: $found"; exit 1; }
found=$(HOME=$home zsh -fc 'fpath=(~/.local/share/zsh/site-functions $fpath); autoload -U compinit; compinit -u -D; print -r -- $_comps[petpeek]')
[ "$found" = "_petpeek" ] || { echo "zsh does not find the completion in ~/.local: $found"; exit 1; }
echo "installed into $prefix and $home/.local: program, manual, license, preview, snippets, completions"
