// Shows the C64 name that a PC64 container (.p00, .s00, ...) stores, up
// to its first zero byte or the end of the file.
#include "viewers/pc64_name.h"

#include "cbm/report_output.h"
#include "formats/pc64.h"

void show_pc64_name(const ReportOutput &out, const FileImage &image)
{
    const Pc64Container container = parse_pc64(image);
    if (container.name_length > 0)
        write_petscii_text(out, container.name, container.name_length, false);
    write_text(out, "\n");
}
