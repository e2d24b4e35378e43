" petpeek.vim: opens Commodore 64 files as petpeek's report in a read-only
" buffer that is not tied to the file, so that :w cannot write over it.
" Maintainer:	The petpeek developers
" License:	MIT, as petpeek itself (see its LICENSE)
" The work is done in autoload/petpeek.vim; see :help petpeek.

if exists("g:loaded_petpeekPlugin")
  finish
endif
let g:loaded_petpeekPlugin = "v1"
let s:keepcpo = &cpo
set cpo&vim

" The names the preview command claims, in either case: disk and tape
" images, cartridges, PSID tunes, programs, Lynx archives and PC64 containers (p00-p99, s.., u.., r..).
augroup petpeek
  au!
  au BufReadCmd *.[dD]64,*.[dD]71,*.[dD]8[012],*.[gG]64,*.[gG]71,*.[nN][iI][bB],*.[tT]64,*.[tT][aA][pP],*.[cC][rR][tT],*.[sS][iI][dD],*.[pP][rR][gG],*.[lL][nN][xX] call petpeek#Read(expand("<amatch>"))
  au BufReadCmd *.[pPsSuUrR][0-9][0-9] call petpeek#Read(expand("<amatch>"))
  " Pictures of the paint programs: Koala, Art Studio, Doodle, Amica, FLI.
  au BufReadCmd *.[kK][oO][aA],*.[kK][lL][aA],*.[aA][rR][tT],*.[oO][cC][pP],*.[dD][dD],*.[dD][dD][lL],*.[jJ][jJ],*.[aA][mM][iI],*.[fF][lL][iI] call petpeek#Read(expand("<amatch>"))
  " The same names gzipped, once the gzip plug-in has read them: the
  " report of what the file unpacks to, which petpeek-show unpacks itself.
  au BufReadPost *.[dD]64.[gG][zZ],*.[dD]71.[gG][zZ],*.[dD]8[012].[gG][zZ],*.[gG]64.[gG][zZ],*.[gG]71.[gG][zZ],*.[nN][iI][bB].[gG][zZ],*.[tT]64.[gG][zZ],*.[tT][aA][pP].[gG][zZ],*.[cC][rR][tT].[gG][zZ],*.[sS][iI][dD].[gG][zZ],*.[pP][rR][gG].[gG][zZ],*.[lL][nN][xX].[gG][zZ] call petpeek#Report(expand("<amatch>"))
  au BufReadPost *.[pPsSuUrR][0-9][0-9].[gG][zZ] call petpeek#Report(expand("<amatch>"))
  au BufReadPost *.[kK][oO][aA].[gG][zZ],*.[kK][lL][aA].[gG][zZ],*.[aA][rR][tT].[gG][zZ],*.[oO][cC][pP].[gG][zZ],*.[dD][dD].[gG][zZ],*.[dD][dD][lL].[gG][zZ],*.[jJ][jJ].[gG][zZ],*.[aA][mM][iI].[gG][zZ],*.[fF][lL][iI].[gG][zZ] call petpeek#Report(expand("<amatch>"))
  " The report of any file, whatever its name, opened by :PetpeekReport.
  au BufReadCmd petpeek://* call petpeek#Report(strpart(expand("<amatch>"), strlen("petpeek://")))
augroup END

command! -bar PetpeekReport call petpeek#ReportCurrent()

let &cpo = s:keepcpo
unlet s:keepcpo
