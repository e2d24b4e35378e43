// Opens a place inside a file, as petpeek-catalog prints it, so that every
// answer of a search opens with the command as it stands.
#include "show/show_place.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "formats/lynx.h"
#include "notes/outside_text.h"
#include "rules/archive_rules.h"
#include "show/show_archive.h"
#include "contents/image_contents.h"
#include "show/show_disk_command.h"
#include "show/show_picture.h"
#include "show/show_report.h"

static const char place_mark[] = "::";

bool parse_place_command(const OptionWords &words, PlaceCommand &command)
{
    command = PlaceCommand{words.given(SHOW_OPTION_BYTES), words.given(SHOW_OPTION_PNG),
                           words.given(SHOW_OPTION_PREVIEW), "", "", {}};
    if (words.operands.size() != 1 || command.bytes + command.png + command.preview > 1)
        return false;
    for (std::size_t option = 0; option < SHOW_OPTION_COUNT; ++option)
        if (words.given(option) && option != SHOW_OPTION_BYTES && option != SHOW_OPTION_PNG &&
            option != SHOW_OPTION_PREVIEW && option != SHOW_OPTION_BASIC)
            return false;
    const std::string place = words.operands[0];
    command.place = place;
    // A file of the whole name is that file, whatever it holds.
    struct stat status;
    if (place.find(place_mark) == std::string::npos || lstat(place.c_str(), &status) == 0)
        return false;
    // The path is the first part that names a file: a folder's name may
    // hold "::" too.
    for (std::size_t mark = place.find(place_mark); mark != std::string::npos;
         mark = place.find(place_mark, mark + 1)) {
        const std::string path = place.substr(0, mark);
        if (stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode))
            continue;
        command.path = path;
        std::size_t from = mark + 2;
        for (std::size_t next; (next = place.find(place_mark, from)) != std::string::npos; from = next + 2)
            command.parts.push_back(place.substr(from, next - from));
        command.parts.push_back(place.substr(from));
        return true;
    }
    return false;
}

// One line on the place so far, status 1: an error on standard error, or
// a preview's report.
static int say(const ReportOutput &out, const PlaceCommand &command, const std::string &place,
               const std::string &text)
{
    flush_output(out);
    const std::string line = outside_text(place, out.form) + ": " + text + "\n";
    if (command.preview)
        write_text(out, line);
    else
        std::fputs(line.c_str(), stderr);
    return 1;
}

static int holds_no(const ReportOutput &out, const PlaceCommand &command, const std::string &place,
                    const std::string &part)
{
    return say(out, command, place, "it holds nothing named " + outside_text(part, out.form));
}

// The last part of a path, which a gzipped file's unpacked name keeps.
static std::string last_name(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The member that a place names, as walk_archive hands it on: its
// refusal, or its bytes.
struct FoundMember {
    std::size_t index;
    Refusal refusal;
    std::vector<std::uint8_t> &bytes;
};

static bool take_found(void *context, std::size_t index, ArchiveMember &member)
{
    FoundMember &found = *static_cast<FoundMember *>(context);
    if (index != found.index)
        return true;
    found.refusal = member.refusal;
    found.bytes.swap(member.bytes);
    return false;
}

int show_place(const ReportOutput &out, const PlaceCommand &command, const ArchiveSource &source)
{
    if (command.png && isatty(1)) {
        std::fputs(png_terminal_text, stderr);
        return 1;
    }
    std::string place = command.path;
    std::string name = command.path; // what detection reads
    std::vector<std::uint8_t> bytes(source.bytes, source.bytes + source.size);
    std::size_t part = 0;
    NameClaim claim = name_claim(name.data(), name.size());
    // Down through a gzipped file or an archive, one part each: what the
    // gzipped file unpacks to, or a member by its name (a member of an
    // archive inside it after that archive's name and a slash).
    if (claim == CLAIM_GZIP) {
        const std::string inner = last_name(name.substr(0, name.size() - 3));
        if (command.parts[part] != inner)
            return holds_no(out, command, place, command.parts[part]);
        const ArchiveMember member = read_gzip(inner.c_str(), source);
        if (member.refusal != REFUSE_NONE)
            return say(out, command, place, refusal_text(member.refusal));
        bytes = member.bytes;
        name = inner;
        place += place_mark + inner;
        ++part;
    } else if (is_archive_claim(claim)) {
        const ArchiveContents contents = read_archive(claim, source);
        if (contents.refusal != REFUSE_NONE)
            return say(out, command, place, refusal_text(contents.refusal));
        const ArchiveMember *found = nullptr;
        for (const ArchiveMember &member : contents.members)
            if (member.claimed && member.named && member.name == command.parts[part])
                found = &member;
        if (!found)
            return holds_no(out, command, place, command.parts[part]);
        place += place_mark + found->name;
        if (found->refusal != REFUSE_NONE)
            return say(out, command, place, refusal_text(found->refusal));
        // Its bytes, read again as far as it, in place of the archive's.
        std::vector<std::uint8_t>().swap(bytes);
        FoundMember taken{static_cast<std::size_t>(found - contents.members.data()), REFUSE_DAMAGED, bytes};
        walk_archive(claim, source, contents, take_found, &taken);
        if (taken.refusal != REFUSE_NONE)
            return say(out, command, place, refusal_text(taken.refusal));
        name = member_report_name(*found);
        ++part;
    }
    if (part == command.parts.size()) {
        if (command.bytes && isatty(1)) {
            std::fputs("petpeek-show: --bytes writes a file's bytes: send them to a file or a pipe\n", stderr);
            return 1;
        }
        if (command.png) {
            const FileImage image{bytes.data(), static_cast<std::int32_t>(bytes.size())};
            const char *why = write_picture_png(out, name.c_str(), image);
            return why ? say(out, command, place, why) : 0;
        }
        if (command.bytes) {
            // Bytes, not a report: never bounded, and on the output's own stream.
            flush_output(out);
            if (!bytes.empty())
                std::fwrite(bytes.data(), 1, bytes.size(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        const std::string note_name = last_name(name);
        const ReportOrigin origin{name.c_str(), note_name.c_str(), false, false, command.place.c_str()};
        return show_report(out, origin, bytes.data(), bytes.size(), command.preview);
    }
    // A file of a Lynx archive that is a program on the disk or the tape,
    // PATH::ARCHIVE::NAME, as the catalogue records it: the archive's bytes
    // as --bytes gives them, then its file.
    if (part + 2 == command.parts.size() && names_container(name.c_str())) {
        std::string archive;
        const DiskCommand held{true, false, nullptr, 0, nullptr, 0, name, {command.parts[part]}, ""};
        const int status = run_disk_command(text_output(archive, out.form), held, bytes);
        if (status != 0)
            return status;
        place += place_mark + command.parts[part];
        bytes.assign(archive.begin(), archive.end());
        if (!has_lynx_signature(FileImage{bytes.data(), static_cast<std::int32_t>(bytes.size())}))
            return holds_no(out, command, place, command.parts[part + 1]);
        const DiskCommand file{command.bytes, command.png, nullptr, 0, nullptr, 0, place, {command.parts[part + 1]},
                               command.place};
        return run_disk_command(out, file, bytes);
    }
    // The rest is one file on the disk or tape that the bytes are, by its
    // name as LOAD matches it.
    if (part + 1 != command.parts.size() ||
        (!names_container(name.c_str()) &&
         !has_lynx_signature(FileImage{bytes.data(), static_cast<std::int32_t>(bytes.size())})))
        return holds_no(out, command, place, command.parts[part]);
    const DiskCommand file{command.bytes, command.png, nullptr, 0, nullptr, 0, name, {command.parts[part]},
                           command.place};
    return run_disk_command(out, file, bytes);
}
