;;; petpeek.el --- Commodore 64 files shown as petpeek's report  -*- lexical-binding: t; -*-

;; Copyright (C) 2026 The petpeek developers

;; Author: The petpeek developers <petpeek@invalid>
;; Version: 1.0
;; Package-Requires: ((emacs "27.1"))
;; Keywords: files, data

;; This file is not part of GNU Emacs.

;; Permission is hereby granted, free of charge, to any person obtaining a
;; copy of this software, to deal in it without restriction, under the
;; terms of the MIT license that comes with petpeek (see its LICENSE).

;;; Commentary:

;; Visiting a file whose name ends in .d64, .t64, .tap, .crt, .sid, .prg,
;; .lnx or a PC64 name (.p00-.p99, .s00-.s99, .u00-.u99, .r00-.r99), in
;; any case, shows petpeek's report in a read-only `petpeek-mode' buffer
;; instead of the file's bytes: the disk or tape directory, the
;; cartridge, the PSID header, the BASIC listing or the disassembly.
;; These are the names petpeek-preview claims for pagers.
;;
;; The report comes from petpeek-show, which prints what petpeek prints
;; but writes the texts stored in the file (tune and tape names, shifted
;; spaces inside file names) in a form no terminal takes as a control:
;; control bytes become the control pictures from U+2400 on.  Neither
;; the file nor its report can set local variables (-*- lines and Local
;; Variables sections are ignored for these names, as for archives).
;;
;; The file is never written from the report: saving the buffer is
;; refused.  \\[petpeek-show-stored-bytes] (`petpeek-show-stored-bytes')
;; shows the stored bytes in `hexl-mode', and \\[hexl-mode-exit] there
;; comes back to the report.  Any other change of major mode also puts
;; the file's bytes back in the buffer, as visited literally, so that
;; what a later save writes is the file as it was.  `find-file-literally'
;; visits the bytes as it always has.
;;
;; A member of an archive that `archive-mode' opens, and a gzipped file
;; that `auto-compression-mode' unpacks, show their report in the same
;; way: the member's bytes go to petpeek-show under the member's name,
;; and petpeek-show unpacks a .gz file itself.
;;
;; When petpeek cannot read the file, the buffer holds petpeek's error
;; text and, on a line of its own, its exit status.  `M-x petpeek-mode'
;; shows the report of any visited file, whatever its name.
;;
;; Set-up: from the Debian package, or installed under /usr/local, this
;; file is on the `load-path' already, and one line in the init file
;; enables it:
;;
;;     (require 'petpeek)
;;
;; Installed under another prefix, such as ~/.local, put its folder on
;; the `load-path' first:
;;
;;     (add-to-list 'load-path "~/.local/share/emacs/site-lisp")

;;; Code:

(defgroup petpeek nil
  "Commodore 64 files shown as petpeek's report."
  :group 'data
  :prefix "petpeek-")

(defcustom petpeek-show-program "petpeek-show"
  "The program that makes the report.
A name looked up in variable `exec-path', or a full path."
  :type 'string)

;; Set by `archive-mode' in the buffer of a member it has extracted.
(defvar archive-superior-buffer)

(defvar-local petpeek--member nil
  "For a member of an archive: its name and its bytes, as (NAME . BYTES).")
;; The member's bytes outlive a change of major mode, to come back.
(put 'petpeek--member 'permanent-local t)

(defvar petpeek-mode-map
  (let ((map (make-sparse-keymap)))
    (define-key map (kbd "C-c C-c") #'petpeek-show-stored-bytes)
    (define-key map [remap hexl-mode] #'petpeek-show-stored-bytes)
    map)
  "Keymap for `petpeek-mode'.")

(defconst petpeek-file-name-regexp
  "\\.\\(?:[dDtT]64\\|[dD]71\\|[dD]8[012]\\|[gG]64\\|[gG]71\\|[nN][iI][bB]\\|[tT][aA][pP]\\|[cC][rR][tT]\\|[sS][iI][dD]\\|[pP][rR][gG]\\|[lL][nN][xX]\\|[pPsSuUrR][0-9][0-9]\\|[kK][oO][aA]\\|[kK][lL][aA]\\|[aA][rR][tT]\\|[oO][cC][pP]\\|[dD][dD]\\|[dD][dD][lL]\\|[jJ][jJ]\\|[aA][mM][iI]\\|[fF][lL][iI]\\)\\'"
  "File names that open in `petpeek-mode', the names petpeek-preview claims.")

(add-to-list 'auto-mode-alist (cons petpeek-file-name-regexp #'petpeek-mode))
;; As for archives: a -*- line or a Local Variables section in the file's
;; bytes, or in the report built from them, sets nothing.
(add-to-list 'inhibit-local-variables-regexps petpeek-file-name-regexp)

(defun petpeek--insert-report (file)
  "Insert petpeek-show's report of FILE, with its status when not 0."
  (let ((program (executable-find petpeek-show-program)))
    (if (not program)
        (insert petpeek-show-program
                " not found: install petpeek, or set petpeek-show-program to its path\n")
      ;; Emacs holds every character, so the report is taken in the
      ;; UTF-8 form of the stored texts.  Error texts come on standard
      ;; error, before any report, and are kept in the buffer too.
      ;; With --preview, a name that claims a disk, tape or tune whose
      ;; bytes are none gets a line of note instead of pages of code, and
      ;; no report fills the buffer past petpeek-show's bound.
      (let* ((process-environment (cons "LC_ALL=C.UTF-8" process-environment))
             (coding-system-for-read 'utf-8-unix)
             (coding-system-for-write 'no-conversion)
             (output (current-buffer))
             (status
              (if petpeek--member
                  (let ((member petpeek--member))
                    (with-temp-buffer
                      (set-buffer-multibyte nil)
                      (insert (cdr member))
                      (call-process-region (point-min) (point-max) program nil output nil
                                           "--preview" "--stdin" (car member))))
                (call-process program nil t nil "--preview" (expand-file-name file)))))
        (unless (eql status 0)
          (insert (format "[exit status %s]\n" status)))))))

(defun petpeek--take-member ()
  "Keep the name and bytes of the archive member in the buffer.
`archive-mode' names the buffer's file ARCHIVE:MEMBER and puts the
member's text in it, decoded as `buffer-file-coding-system' says."
  (when (and (bound-and-true-p archive-superior-buffer) (not petpeek--member))
    (let* ((archive (buffer-file-name archive-superior-buffer))
           (name (if (and archive (string-prefix-p (concat archive ":") buffer-file-name))
                     (substring buffer-file-name (1+ (length archive)))
                   (file-name-nondirectory buffer-file-name))))
      (setq petpeek--member
            (cons name (encode-coding-string (buffer-string)
                                             (or buffer-file-coding-system 'no-conversion) t))))))

(defmacro petpeek--replacing-text (&rest body)
  "Run BODY to replace the buffer's text, leaving the buffer unmodified.
The visited file is neither locked nor checked for changes on disk: the
text is no edit of it.  No undo step leads back to the earlier text."
  (declare (indent 0) (debug t))
  `(let ((inhibit-read-only t)
         (create-lockfiles nil))
     (buffer-disable-undo)
     (let ((buffer-file-name nil)
           (buffer-file-truename nil))
       (erase-buffer)
       ,@body)
     (goto-char (point-min))
     (set-buffer-modified-p nil)
     (buffer-enable-undo)))

(defun petpeek--restore-stored-bytes ()
  "Put the visited file's bytes in place of the report.
Run when the buffer leaves `petpeek-mode', so that any other mode sees
the file as visited literally, and a save writes back the same bytes."
  (let ((file buffer-file-name)
        (member petpeek--member))
    (when file
      (petpeek--replacing-text
        (cond (member (insert (cdr member)))
              ((file-readable-p file) (insert-file-contents-literally file))))
      (setq buffer-file-coding-system 'no-conversion))))

(defun petpeek--refuse-write ()
  "Refuse to write the report over the visited file."
  (user-error "The buffer shows petpeek's report; the file is not written from it"))

(defun petpeek--revert (&rest _)
  "Make the report anew from the visited file."
  (let ((file buffer-file-name))
    (petpeek--replacing-text
      (petpeek--insert-report file))))

;;;###autoload
(define-derived-mode petpeek-mode special-mode "Petpeek"
  "Major mode showing petpeek's report of the visited Commodore 64 file.
The buffer is read-only and saving it is refused, so that the report is
never written over the file.  \\[revert-buffer] makes the report anew;
\\[petpeek-show-stored-bytes] shows the stored bytes in `hexl-mode'.

\\{petpeek-mode-map}"
  (unless buffer-file-name
    (user-error "The buffer visits no file, so there is no report to show"))
  (setq buffer-auto-save-file-name nil)
  (setq-local revert-buffer-function #'petpeek--revert)
  (add-hook 'write-contents-functions #'petpeek--refuse-write nil t)
  (add-hook 'change-major-mode-hook #'petpeek--restore-stored-bytes nil t)
  (petpeek--take-member)
  (petpeek--revert))

(defun petpeek-show-stored-bytes ()
  "Show the visited file's stored bytes in `hexl-mode'.
Leaving `petpeek-mode' puts the file's bytes back in the buffer, as
visited literally; \\<hexl-mode-map>\\[hexl-mode-exit] in `hexl-mode' comes back to the report."
  (interactive)
  ;; hexl-mode reads the buffer's text before it changes the mode: the
  ;; bytes are put in place first, and the change needs no more of it.
  (remove-hook 'change-major-mode-hook #'petpeek--restore-stored-bytes t)
  (petpeek--restore-stored-bytes)
  (hexl-mode))

(provide 'petpeek)

;;; petpeek.el ends here
