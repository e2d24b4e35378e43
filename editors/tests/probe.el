;;; probe.el --- Drives petpeek-mode for the Emacs test  -*- lexical-binding: t; -*-

;;; Commentary:

;; Loaded after the user's init file by the Emacs test: visits a file as
;; `find-file' does, writes what the buffer holds and how it behaves
;; into the folder named by PROBE_OUT, and tries to write the file from
;; the report.

;;; Code:

(defun petpeek-test--out (name)
  "The file NAME in the folder named by PROBE_OUT."
  (expand-file-name name (getenv "PROBE_OUT")))

(defun petpeek-test--write (name text)
  "Write TEXT into the result file NAME, in UTF-8."
  (let ((coding-system-for-write 'utf-8-unix))
    (write-region text nil (petpeek-test--out name) nil 'silent)))

(defun petpeek-test--bytes (name)
  "Write the buffer's bytes, exactly as it holds them, into NAME."
  (let ((coding-system-for-write 'no-conversion))
    (write-region nil nil (petpeek-test--out name) nil 'silent)))

(defun petpeek-test--save ()
  "Save the buffer; \"saved\" or \"refused\"."
  (condition-case nil
      (progn (save-buffer) "saved")
    (error "refused")))

(defun petpeek-test--state ()
  "The buffer's major mode, read-only and modified flags, on one line."
  (format "mode=%s read-only=%s modified=%s fill-column=%s"
          major-mode buffer-read-only (buffer-modified-p) fill-column))

(defun petpeek-test--press (keys)
  "Run the command that KEYS are bound to in the buffer."
  (call-interactively (key-binding (kbd keys))))

(defun petpeek-test-report (file)
  "Visit FILE: the buffer's text, its state, and a save after an edit."
  (with-current-buffer (find-file-noselect file)
    (petpeek-test--write "lines" (buffer-string))
    (let ((state (petpeek-test--state)))
      (let ((inhibit-read-only t))
        (goto-char (point-max))
        (insert "an edit\n"))
      (petpeek-test--write "state" (format "%s save=%s" state (petpeek-test--save))))))

(defun petpeek-test-stored-bytes (file)
  "Visit FILE, then the raw key, back, and a plain mode that saves."
  (with-current-buffer (find-file-noselect file)
    (petpeek-test--press "C-c C-c")
    (petpeek-test--write "hexl" (format "%s\n%s" (petpeek-test--state) (buffer-string)))
    (petpeek-test--press "C-c C-c")
    (petpeek-test--write "back" (format "%s\n%s" (petpeek-test--state) (buffer-string)))
    (fundamental-mode)
    (petpeek-test--bytes "bytes")
    (read-only-mode -1)
    (set-buffer-modified-p t)
    (let ((saved (petpeek-test--save)))
      (petpeek-test--write "plain" (format "%s save=%s" (petpeek-test--state) saved)))))

(defun petpeek-test-member (where)
  "Open the member that WHERE names as ARCHIVE::MEMBER from `archive-mode'.
Writes its text, its state and a save, as `petpeek-test-report' does,
then the bytes that a plain mode holds after the raw key and back."
  (let* ((names (split-string where "::"))
         (member (cadr names)))
    (with-current-buffer (find-file-noselect (car names))
      (goto-char (point-min))
      (search-forward member)
      (archive-extract)
      (petpeek-test--write "lines" (buffer-string))
      (petpeek-test--write "state" (format "%s save=%s" (petpeek-test--state) (petpeek-test--save)))
      (petpeek-test--press "C-c C-c")
      (petpeek-test--press "C-c C-c")
      (fundamental-mode)
      (petpeek-test--bytes "bytes"))))

;;; probe.el ends here
