// Whose view of a program or disk a viewer gives: the stored bytes as they
// stand, or what a C64 shows after LOAD and what its DOS counts.
#pragma once

// petpeek keeps the stored view everywhere. petpeek-show, and so every
// preview, editor, textconv and the web page, asks for the C64's: BASIC
// relinked as LOAD does it, a disk's free blocks from its BAM, scratched
// entries left out.
enum ListingView { /* ORDER LISTINGVIEW */
    VIEW_STORED,
    VIEW_C64
};
