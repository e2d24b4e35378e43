// What the page asks the engine once, before the first file: the display
// form of each byte, the claims and which are archives, the longest report.

// What the page takes from the engine (web/worker.js's pageFacts): the
// display form that petpeek gives stored bytes on a UTF-8 terminal (control
// pictures for C0 and DEL, U+FFFD for C1, Latin-1 for the rest), through
// which names reach the screen too; the names of the claims, which of them
// are archives; and the longest report that the page shows (shown_bytes of
// page_archive_limits): a longer one ends its run, since no C64 file comes
// near it (a whole disk disassembled is under 5 MiB) and a page holding
// more would crawl.
let displayTable = null;
let facts = null;
const factsReady = inWorker({ job: 'facts' }, [], () => {}, () => true).then((data) => {
  facts = data.facts;
  displayTable = facts.table.map((code) => String.fromCodePoint(code));
});

// Whether the claim is of an archive of members (is_archive_claim), whose
// own panel lists them; and whether the engine opens a file of the claim
// at all: an archive, or one gzipped C64 file.
function isArchiveClaim(claim) {
  return facts.archiveClaims.includes(claim);
}

function isOpened(claim) {
  return isArchiveClaim(claim) || claim === 'gzip';
}
