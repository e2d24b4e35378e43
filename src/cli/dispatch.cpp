// Chooses the viewer for a run: the option modes always disassemble, the
// automatic mode asks file kind detection.
#include "cli/dispatch.h"

#include "cli/detect_file_kind.h"
#include "viewers/basic_lister.h"
#include "viewers/d64_lister.h"
#include "viewers/disassembler.h"
#include "viewers/pc64_name.h"
#include "viewers/psid_header.h"
#include "viewers/t64_lister.h"

ShownReport show_file(const ReportOutput &out, RunMode mode, const char *file_name, const FileImage &image,
                      std::int32_t load_address, ListingView view)
{
    ShownReport shown{false, false};
    if (mode == RUN_FROM_ADDRESS) {
        disassemble(out, image, load_address, 0);
        return shown;
    }
    if (mode == RUN_FORCE) {
        // The disassembler flushes its own output, line by line.
        disassemble(out, image, load_address, 2);
        return shown;
    }
    return show_file_of_kind(out, detect_file_kind(file_name, image), image, load_address, view);
}

ShownReport show_file_of_kind(const ReportOutput &out, FileKind kind, const FileImage &image,
                              std::int32_t load_address, ListingView view)
{
    ShownReport shown{false, false};
    switch (kind) {
    case KIND_MACHINE_CODE:
        disassemble(out, image, load_address, 2);
        shown.taken_for_code = true;
        return shown;
    case KIND_BASIC: {
        const BasicListing listing = list_basic_program(out, image, load_address, view);
        shown.links_end_early = view == VIEW_STORED && links_end_listing_early(image, listing);
        break;
    }
    case KIND_D64:
        list_d64_directory(out, image, view);
        break;
    case KIND_T64:
        list_t64_directory(out, image);
        break;
    case KIND_PSID:
        show_psid_header(out, image);
        break;
    case KIND_PC64:
        show_pc64_name(out, image);
        break;
    }
    flush_step(out);
    return shown;
}
