# fish completion for petpeek-catalog: its commands, and the options of the
# command typed, in any order (src/catalog/catalog_options.cpp's tables,
# which tests/completion checks them against); folders for update, files
# for merge and --catalogue.

# The command typed: the first word that is no option nor an option's
# argument ("" for none); after "--" no word is an option.
function __petpeek_catalog_command
    set -l ended
    set -l skip
    for word in (commandline -opc)[2..-1]
        if set -q skip[1]
            set -e skip
            continue
        end
        if not set -q ended[1]
            switch $word
                case --
                    set ended 1
                    continue
                case --catalogue --kind --jobs -j
                    set skip 1
                    continue
                case '-?*'
                    continue
            end
        end
        echo $word
        return 0
    end
    echo ''
end

function __petpeek_catalog_is
    contains -- (__petpeek_catalog_command) $argv
end

complete -c petpeek-catalog -f
complete -c petpeek-catalog -n '__petpeek_catalog_is ""' -a update -d 'catalogue every C64 file below the folders, anew where changed'
complete -c petpeek-catalog -n '__petpeek_catalog_is ""' -a find -d 'the files whose names or texts match the query'
complete -c petpeek-catalog -n '__petpeek_catalog_is ""' -a dupes -d 'the files kept more than once, by their SHA-1'
complete -c petpeek-catalog -n '__petpeek_catalog_is ""' -a problems -d 'the files that could not be read, and why'
complete -c petpeek-catalog -n '__petpeek_catalog_is ""' -a merge -d 'add the files of other catalogues'
complete -c petpeek-catalog -l catalogue -r -F -d 'the catalogue to use'
complete -c petpeek-catalog -n '__petpeek_catalog_is update' -l jobs -x -d 'update: the threads that read files'
complete -c petpeek-catalog -n '__petpeek_catalog_is update' -o j -x -d 'update: the threads that read files'
complete -c petpeek-catalog -n '__petpeek_catalog_is update merge' -l no-wait -d 'update, merge: fail at once while another writes'
complete -c petpeek-catalog -n '__petpeek_catalog_is find dupes' -l kind -x -a 'code basic d64 t64 sid pc64 d71 d81 d80 d82 seq usr rel g64 g71 nib lnx tap crt picture' -d 'find, dupes: only files of this kind'
complete -c petpeek-catalog -n '__petpeek_catalog_is find' -l json -d 'find: one JSON object a line'
complete -c petpeek-catalog -n '__petpeek_catalog_is find' -o 0 -d 'find: each path ended by a NUL, for xargs -0'
complete -c petpeek-catalog -o h -d 'this help text'
complete -c petpeek-catalog -l help -d 'this help text'
complete -c petpeek-catalog -l version -d 'the version'
complete -c petpeek-catalog -n '__petpeek_catalog_is update' -a '(__fish_complete_directories)'
complete -c petpeek-catalog -n '__petpeek_catalog_is merge; and not string match -q -- "-*" (commandline -ct)' -F
