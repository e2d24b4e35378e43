" autoload/petpeek.vim: fills a buffer with petpeek-show's report of a
" Commodore 64 file or, in binary mode, with the file's bytes as vim reads them.
" Maintainer:	The petpeek developers
" License:	MIT, as petpeek itself (see its LICENSE)

let s:keepcpo = &cpo
set cpo&vim

" BufReadCmd of a claimed name. It takes the place of vim's own read, so
" with 'binary' set (vim -b, :e ++bin) that read is done here instead.
function! petpeek#Read(file) abort
  " A member that the zip plug-in opened has no bytes of its own to read.
  if a:file =~# '^zipfile:'
    call petpeek#Report(a:file)
    return
  endif
  " vim hands ":e ++bin" to BufReadCmd in v:cmdarg before it sets 'binary'.
  if v:cmdarg =~# '++bin\>' || (&binary && v:cmdarg !~# '++nobin\>')
    call s:ReadStored(a:file)
  else
    call petpeek#Report(a:file)
  endif
endfunction

" The file as :edit reads it: ++edit sets 'fileformat', 'endofline' and
" the rest from the file, so that :w gives back the same bytes; the read
" autocommands run as for any file (filetype detection, xxd recipes).
function! s:ReadStored(file) abort
  let name = fnameescape(a:file)
  " The buffer may have held the report until now.
  if exists('b:petpeek_file')
    unlet b:petpeek_file
    setlocal buftype= modifiable noreadonly modeline< filetype=
    silent %delete _
  endif
  exe 'silent doautocmd BufReadPre' name
  if filereadable(a:file)
    let undolevels = &l:undolevels
    setlocal undolevels=-1
    exe 'silent keepalt 0read ++edit ++bin' name
    " :0read puts the file above the empty line the buffer started with.
    if line("']") < line('$')
      silent $delete _
    endif
    let &l:undolevels = undolevels
  endif
  setlocal nomodified
  exe 'silent doautocmd BufReadPost' name
endfunction

" Fills the current buffer with the report of file. The buffer belongs to
" no file ('buftype' nofile): :w and :w! refuse to write it over the file.
function! petpeek#Report(file) abort
  let lines = s:ReportLines(a:file)
  " The report holds texts from the file, which must not act as modelines.
  setlocal buftype=nofile noswapfile nomodeline modifiable noreadonly
  " No undo step leads back to an empty or an earlier buffer.
  let undolevels = &l:undolevels
  setlocal undolevels=-1
  silent %delete _
  call setline(1, lines)
  let &l:undolevels = undolevels
  setlocal nomodifiable readonly nomodified
  let b:petpeek_file = a:file =~# '^zipfile:' ? a:file : fnamemodify(a:file, ':p')
  setlocal filetype=petpeek
endfunction

" :PetpeekReport. A report buffer is made anew; any other buffer's file
" gets its report in a buffer named petpeek://FILE in the same window.
function! petpeek#ReportCurrent() abort
  if exists('b:petpeek_file')
    call petpeek#Report(b:petpeek_file)
    return
  endif
  let file = expand('%:p')
  if file ==# ''
    echohl ErrorMsg
    echomsg 'PetpeekReport: this buffer has no file'
    echohl None
    return
  endif
  exe 'edit' fnameescape('petpeek://' . file)
endfunction

" petpeek-show's standard output and error text, and its status when it
" is not 0. petpeek-show writes the texts stored in the file (tune names,
" tape names) in the display form of the locale it is given, which no
" terminal takes as a control: the UTF-8 form for a buffer in UTF-8, else
" the ASCII form, which reads the same in every encoding.
" A member of a zip, zipfile://ARCHIVE::MEMBER as the zip plug-in names it,
" comes to petpeek-show on its standard input under the member's name,
" from the zip plug-in's own unzip.
function! s:ReportLines(file) abort
  let program = get(g:, 'petpeek_show_program', 'petpeek-show')
  let path = exepath(program)
  if path ==# ''
    return [program . ' not found: install petpeek, or set g:petpeek_show_program to its path']
  endif
  let locale = &encoding ==# 'utf-8' ? 'C.UTF-8' : 'C'
  let member = matchlist(a:file, '^zipfile:\%(//\)\=\(.\{-}\)::\(.\+\)$')
  " The command is written for a POSIX shell, whatever 'shell' the user
  " has; shellescape() quotes for the 'shell' in force.
  let saved = [&shell, &shellcmdflag, &shellredir, &shellquote, &shellxquote]
  set shell=/bin/sh shellcmdflag=-c shellredir=>%s\ 2>&1 shellquote= shellxquote=
  try
    " --preview: a name that claims a disk, tape or tune whose bytes are
    " none gets a line of note, not pages of code, and no report fills the
    " buffer past petpeek-show's bound.
    let command = 'LC_ALL=' . locale . ' ' . shellescape(path) . ' --preview '
    if empty(member)
      let command .= shellescape(fnamemodify(a:file, ':p')) . ' 2>&1'
    else
      " unzip takes the member's name as a pattern: its *, ?, [ and \ quoted.
      let pattern = escape(member[2], '*?[\')
      let command = get(g:, 'zip_unzipcmd', 'unzip') . ' -p -- ' . shellescape(member[1]) . ' '
            \ . shellescape(pattern) . ' 2>/dev/null | ' . command . '--stdin ' . shellescape(member[2]) . ' 2>&1'
    endif
    let lines = systemlist(command)
    let status = v:shell_error
  finally
    let [&shell, &shellcmdflag, &shellredir, &shellquote, &shellxquote] = saved
  endtry
  if status != 0
    call add(lines, '[exit status ' . status . ']')
  endif
  return lines
endfunction

let &cpo = s:keepcpo
unlet s:keepcpo
