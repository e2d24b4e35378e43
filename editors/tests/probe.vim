" Sourced by the vim and Neovim tests once the file is open: writes the
" buffer's lines, its name and state, tries to write the buffer, and quits.
let s:out = $PROBE_OUT
call writefile(getline(1, '$'), s:out . '/lines')
call writefile([bufname('%')], s:out . '/name')
let s:state = ['modifiable=' . &modifiable, 'readonly=' . &readonly, 'buftype=' . &buftype, 'tabstop=' . &tabstop]
for s:command in ['write', 'write!']
  try
    silent execute s:command
    call add(s:state, s:command . '=written')
  catch
    call add(s:state, s:command . '=' . matchstr(v:exception, 'E\d\+'))
  endtry
endfor
call writefile([join(s:state)], s:out . '/state')
qall!
