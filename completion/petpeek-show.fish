# fish completion for petpeek-show: its options in any order
# (src/show/show_options.cpp's table, which tests/completion checks them
# against), and files.

# True until a word "--", after which every word is a file.
function __petpeek_show_options
    not contains -- -- (commandline -opc)
end

complete -c petpeek-show -n __petpeek_show_options -l preview -d 'for a preview: bounded, and silent on what is no file'
complete -c petpeek-show -n __petpeek_show_options -l textconv -d "for git's textconv: bounded, UTF-8, every outcome status 0"
complete -c petpeek-show -n __petpeek_show_options -l stdin -d 'the bytes from standard input, shown as a file NAME'
complete -c petpeek-show -n __petpeek_show_options -l bytes -d "one file's bytes, for a file or a pipe"
complete -c petpeek-show -n __petpeek_show_options -l png -d 'a picture as PNG, for a file or a pipe'
complete -c petpeek-show -n __petpeek_show_options -l entry -x -d "the file of a disk's or tape's entry N (from 1)"
complete -c petpeek-show -n __petpeek_show_options -l record -x -d 'with --entry, record R (from 0) of a GEOS VLIR file'
complete -c petpeek-show -n __petpeek_show_options -l text -d 'standard input in the display form, line by line'
complete -c petpeek-show -n __petpeek_show_options -l basic -x -a '2 3.5 7' -d 'list BASIC as DIALECT (2, 3.5 or 7), not by its load address'
# -a and -f as whole words (old-style, -o): no bundled options.
complete -c petpeek-show -n __petpeek_show_options -o a -x -d 'disassemble from ADDRESS (dec/hex 0xnnnn), as petpeek'
complete -c petpeek-show -n __petpeek_show_options -o f -d 'force disassembly, as petpeek'
complete -c petpeek-show -n __petpeek_show_options -o h -d 'this help text'
complete -c petpeek-show -n __petpeek_show_options -l help -d 'this help text'
complete -c petpeek-show -n __petpeek_show_options -l version -d 'the version'
