// libFuzzer target for the archive reader: the first byte picks zip, 7z,
// tar or gzip, the rest is the archive, read from memory by the rules.

#include "archive/archive_reader.h"
#include "notes/outside_text.h"

static const NameClaim fuzz_claims[] = {CLAIM_ZIP, CLAIM_7Z, CLAIM_TAR, CLAIM_GZIP};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const NameClaim claim = fuzz_claims[data[0] % 4];
    const ArchiveSource source{-1, data + 1, size - 1};
    if (claim == CLAIM_GZIP) {
        read_gzip("x.prg", source);
        return 0;
    }
    const ArchiveContents contents = read_archive(claim, source);
    // Every name goes to a screen in both forms.
    for (const ArchiveMember &member : contents.members) {
        write_outside_text(member.name, DISPLAY_UTF8);
        write_outside_text(member.name, DISPLAY_ASCII);
    }
    return 0;
}
