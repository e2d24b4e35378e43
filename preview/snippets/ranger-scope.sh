#!/bin/sh
# ranger preview script: petpeek's report for C64 files, ranger's usual
# scope.sh for every other file.
#
# Install it as ~/.config/ranger/petpeek-scope.sh and say in rc.conf:
#     set use_preview_script true
#     set preview_script ~/.config/ranger/petpeek-scope.sh
# ranger passes the file, the pane's width and height, the image cache
# path and whether image previews are on.

# Status 5 tells ranger that the report does not depend on the pane's size.
petpeek-preview "$1" && exit 5

for scope in "${XDG_CONFIG_HOME:-$HOME/.config}/ranger/scope.sh" \
        /usr/share/doc/ranger/config/scope.sh \
        /usr/lib/python3/dist-packages/ranger/data/scope.sh; do
    [ -f "$scope" ] && exec bash "$scope" "$@"
done
exit 1
