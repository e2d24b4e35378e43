// libFuzzer target for the archive reader: the first byte picks zip, 7z,
// tar or gzip, the rest is the archive, read from memory by the rules.
// The disks and tapes inside are shown as petpeek-show shows them, so that
// a zip of tapes reaches the disk reader; other members' reports are the
// other targets' work.

#include "archive/archive_reader.h"
#include "cbm/display_form.h"
#include "fuzz_show_image.h"
#include "quiet_output.h"
#include "notes/outside_text.h"
#include "show/show_archive.h"

static const NameClaim fuzz_claims[] = {CLAIM_ZIP, CLAIM_7Z, CLAIM_TAR, CLAIM_GZIP};

static void show_if_disk(const ArchiveMember &member, std::size_t &reported)
{
    if (member.refusal == REFUSE_NONE)
        fuzz_show_image(quiet_output(), member_report_name(member).c_str(), member.bytes.data(), member.bytes.size(), reported);
}

// Each claimed member as walk_archive hands it on; the context is the
// run's count of image bytes reported.
static bool show_walked(void *reported, std::size_t, ArchiveMember &member)
{
    show_if_disk(member, *static_cast<std::size_t *>(reported));
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const NameClaim claim = fuzz_claims[data[0] % 4];
    const ArchiveSource source{-1, data + 1, size - 1};
    std::size_t reported = 0;
    if (claim == CLAIM_GZIP) {
        show_if_disk(read_gzip("x.t64", source), reported);
        return 0;
    }
    const ArchiveContents contents = read_archive(claim, source);
    // Every name goes to a screen in both forms.
    for (const ArchiveMember &member : contents.members) {
        write_outside_text(quiet_output(DISPLAY_UTF8), member.name);
        write_outside_text(quiet_output(DISPLAY_ASCII), member.name);
    }
    walk_archive(claim, source, contents, show_walked, &reported);
    return 0;
}
