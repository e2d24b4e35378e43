// The update: a walk, a pool of workers that read and parse files, and
// one writer thread that writes them in transactions of whole files.
#include "catalog/catalog_update.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <utility>

#include "catalog/catalog_digest.h"
#include "catalog/catalog_entry.h"
#include "catalog/catalog_path.h"
#include "catalog/catalog_store.h"
#include "cli/terminal.h"
#include "notes/outside_text.h"

unsigned available_cores()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    const unsigned cores = std::thread::hardware_concurrency();
    return cores ? cores : 1;
}

// The main thread walks the folders and skips the files whose size and
// time are as the catalogue has them; the workers read the rest; the
// writer drops at the end what the walk did not meet.

// A file to read, as the walk found it.
struct Job {
    std::string path;
    NameClaim claim;
    std::int64_t size;
    std::int64_t mtime_ns;
    std::int64_t id; // its row in scanned, as the walk found it; -1 for none
};

// What the writer is told. Each file is one item, so the items may come in
// any order.
enum WriteWhat { /* ORDER WRITE */
    WRITE_SCANNED,  // a file read: its records replace those it had
    WRITE_SEEN,     // a file skipped unchanged: it stays
    WRITE_KEEP      // a folder that could not be read: what it had stays;
                    // why, if it is to be named, in scanned.refused
};

struct WriteItem {
    WriteWhat what;
    Job job;            // the file, or the folder in job.path
    std::int64_t id;    // WRITE_SEEN: its row
    ScannedFile scanned;
};

using JobBatch = std::vector<Job>;
using WriteBatch = std::vector<WriteItem>;
// A batch of jobs is sent on at this many files or bytes, whichever comes
// first: enough that the threads rarely wait on each other, few enough
// that the last batches still spread over the workers, and that what a
// batch's records take stays small.
constexpr std::size_t batch_files = 32;
constexpr std::int64_t batch_bytes = 1 << 20;
// A file of this size or more is large: a disk, a tape, an archive.
constexpr std::int64_t large_file = 64 * 1024;

// The work between the threads, under one lock: the jobs that the walk
// found, in two lines by size, and the records on their way to the
// writer.
//
// A small file takes a worker little time and the writer about as much
// again; a large one takes a worker long and gives the writer a few
// records. Were the jobs taken in the walk's order, the writer would wait
// through a folder of disks and the workers through a folder of small
// files; so a worker takes small files while the writer is short of
// work, and large ones while it is not.
//
// The records are held to a room in bytes (about what they take), so
// that memory stays bounded however long the files' listings are; a
// batch larger than the room is let in alone. When nothing waits to be
// written, the writer reads a batch of jobs itself: there is one worker
// fewer than the cores, and no core waits while another has work.
class Pipeline {
public:
    Pipeline(std::size_t job_room, std::size_t write_room) : job_room_(job_room), write_room_(write_room) {}

    // The walk's side: a batch of jobs, waiting while its line is full;
    // what the walk tells the writer of itself; the end of the walk.
    void push_jobs(JobBatch batch, bool large)
    {
        std::unique_lock<std::mutex> hold(lock_);
        std::deque<JobBatch> &line = lines_[large];
        changed_.wait(hold, [&] { return line.size() < job_room_ || abandoned_; });
        if (abandoned_)
            return;
        line.push_back(std::move(batch));
        changed_.notify_all();
    }
    void push_notes(WriteBatch batch)
    {
        push_written(std::move(batch), false);
    }
    void close_jobs()
    {
        const std::lock_guard<std::mutex> hold(lock_);
        walked_ = true;
        changed_.notify_all();
    }

    // The update has failed: every thread stops at its next step, and
    // what waits is dropped.
    void abandon()
    {
        const std::lock_guard<std::mutex> hold(lock_);
        abandoned_ = true;
        lines_[0].clear();
        lines_[1].clear();
        written_.clear();
        held_ = 0;
        changed_.notify_all();
    }
    bool abandoned()
    {
        const std::lock_guard<std::mutex> hold(lock_);
        return abandoned_;
    }

    // A worker's side: the next batch of jobs, false when there are no
    // more; then the records of that batch.
    bool pop_jobs(JobBatch &batch)
    {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [&] { return has_jobs() || walked_ || abandoned_; });
        if (!has_jobs() || abandoned_)
            return false;
        take_jobs(batch);
        ++reading_;
        return true;
    }
    void push_records(WriteBatch batch)
    {
        push_written(std::move(batch), true);
    }

    // The writer's side: records to write, or else jobs to read itself;
    // false when the walk is over and everything is written.
    bool next_for_writer(WriteBatch &records, JobBatch &jobs)
    {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold,
                      [&] { return !written_.empty() || has_jobs() || (walked_ && reading_ == 0) || abandoned_; });
        records.clear();
        jobs.clear();
        if (abandoned_)
            return false;
        if (!written_.empty()) {
            records = std::move(written_.front().batch);
            held_ -= written_.front().weight;
            written_.pop_front();
            changed_.notify_all();
            return true;
        }
        if (has_jobs()) {
            take_jobs(jobs);
            return true;
        }
        return false;
    }

private:
    struct Held {
        WriteBatch batch;
        std::size_t weight;
    };
    // Below this many batches the writer is short of work: a batch of
    // small files takes it a millisecond or so, and it should have enough
    // to last while the workers read large ones.
    static constexpr std::size_t writer_short = 16;

    bool has_jobs() const
    {
        return !lines_[0].empty() || !lines_[1].empty();
    }
    void take_jobs(JobBatch &batch)
    {
        const bool want_small = written_.size() < writer_short;
        const bool large = want_small ? lines_[0].empty() : !lines_[1].empty();
        batch = std::move(lines_[large].front());
        lines_[large].pop_front();
        changed_.notify_all();
    }
    void push_written(WriteBatch batch, bool from_worker)
    {
        const std::size_t weight = weight_of(batch);
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [&] { return written_.empty() || held_ + weight <= write_room_ || abandoned_; });
        if (from_worker)
            --reading_;
        if (abandoned_)
            return;
        held_ += weight;
        written_.push_back(Held{std::move(batch), weight});
        changed_.notify_all();
    }
    static std::size_t weight_of(const WriteBatch &batch)
    {
        std::size_t weight = 0;
        for (const WriteItem &item : batch) {
            weight += sizeof item + item.job.path.size();
            for (const CatalogEntry &entry : item.scanned.entries)
                weight += sizeof entry + entry.inner.size() + entry.name.size() + entry.name_shown.size() +
                          entry.name_ascii.size() + entry.basic.size() + entry.disk_name.size() +
                          entry.tune_name.size() + entry.author.size() + entry.tune_released.size() +
                          entry.geos_class.size() + entry.geos_description.size();
        }
        return weight;
    }

    std::size_t job_room_, write_room_;
    std::deque<JobBatch> lines_[2]; // small files, large files
    std::deque<Held> written_;
    std::size_t held_ = 0;          // the weight of written_
    unsigned reading_ = 0;          // job batches that workers hold
    bool walked_ = false;
    bool abandoned_ = false;
    std::mutex lock_;
    // One condition for every change: few threads wait, and each wakes
    // at most once a batch.
    std::condition_variable changed_;
};

// Reads one file of a job. No file ends the update: each C64 file in it
// is read within a memory budget of its own (entries_of_bytes), and a
// file whose reading ran out of memory all the same, outside any budget
// (an archive's members unpacked, its bytes read), is unreadable, with
// why, and so is read again by the next update; what it had stays.
static ScannedFile read_job(const Job &job)
{
    try {
        return scan_file(job.path, job.claim);
    } catch (const std::bad_alloc &) {
    } catch (const std::length_error &) {
    }
    return ScannedFile{false, {}, {unread_memory_text}};
}

// Reads the files of a batch of jobs.
static WriteBatch read_jobs(JobBatch &batch)
{
    WriteBatch written;
    written.reserve(batch.size());
    for (Job &job : batch) {
        ScannedFile scanned = read_job(job);
        written.push_back(WriteItem{WRITE_SCANNED, std::move(job), -1, std::move(scanned)});
    }
    return written;
}

// What the walk tells the writer of itself (files unchanged, folders that
// could not be read) goes in batches of this many.
constexpr std::size_t batch_notes = 256;

// Where the update stands, for the progress line.
struct Progress {
    std::atomic<std::int64_t> done{0};
    std::mutex lock;
    std::string folder;
};

static std::string folder_of(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// The range of paths below a folder, as BLOB comparison orders them:
// from "FOLDER/" up to "FOLDER0", '0' being the byte after '/'.
static void folder_range(const std::string &folder, std::string &low, std::string &high)
{
    low = folder.empty() || folder.back() != '/' ? folder + "/" : folder;
    high = low;
    high.back() = '0';
}

static const char insert_file_sql[] =
    "INSERT INTO files(scanned_id, inner, kind, size, stored_name, name, name_ascii, type, blocks, "
    "load_address, disk, disk_ascii, disk_id, tune, author, released, basic, sha1, crc32, class, description, "
    "name_typed) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, "
    "?21, ?22)";

// The writer: its own connection, a transaction of whole files at a time.
struct Writer {
    sqlite3 *db;
    std::int64_t run;
    UpdateSummary &summary;
    Progress &progress;
    Statement drop_files{db, "DELETE FROM files WHERE scanned_id = ?1"};
    Statement renew_scanned{db, "UPDATE scanned SET size = ?2, mtime_ns = ?3, seen = ?4 WHERE id = ?1"};
    Statement add_scanned{db, "INSERT INTO scanned(path, size, mtime_ns, seen) VALUES (?1, ?2, ?3, ?4)"};
    Statement mark_seen{db, "UPDATE scanned SET seen = ?2 WHERE id = ?1"};
    Statement keep_folder{db, "UPDATE scanned SET seen = ?3 WHERE path >= ?1 AND path < ?2"};
    Statement add_file{db, insert_file_sql};
    Statement add_problem{db, "INSERT INTO problems(path, text, scanned_id) VALUES (?1, ?2, ?3)"};
    Statement drop_problems{db, "DELETE FROM problems WHERE scanned_id = ?1"};

    Writer(sqlite3 *connection, std::int64_t number, UpdateSummary &totals, Progress &where)
        : db(connection), run(number), summary(totals), progress(where)
    {
    }

    void seen(std::int64_t id)
    {
        mark_seen.reset();
        mark_seen.bind(1, id);
        mark_seen.bind(2, run);
        mark_seen.run();
    }

    // What could not be read: in the summary, and in the catalogue for
    // petpeek-catalog problems; of the file at scanned_id (kept while it
    // stays unchanged), or of none (found again by every update).
    void problem(const std::string &path, const std::string &text, std::int64_t scanned_id)
    {
        summary.unreadable.push_back(text);
        add_problem.reset();
        add_problem.bind_blob(1, path);
        add_problem.bind_blob(2, text);
        if (scanned_id >= 0)
            add_problem.bind(3, scanned_id);
        add_problem.run();
    }

    // The problems of no file below the roots: this update finds them
    // again.
    void clear_problems(const std::vector<std::string> &roots)
    {
        Statement clear(db, "DELETE FROM problems WHERE scanned_id IS NULL AND (path = ?3 OR (path >= ?1 AND path < ?2))");
        for (const std::string &root : roots) {
            std::string low, high;
            folder_range(root, low, high);
            clear.reset();
            clear.bind_blob(1, low);
            clear.bind_blob(2, high);
            clear.bind_blob(3, root);
            clear.run();
        }
    }

    void insert_entry(std::int64_t id, const CatalogEntry &entry)
    {
        // The entry outlives the step, so its fields are bound in place.
        // The ASCII forms and the stored name are kept as "" where they
        // are the display form itself, as most are, and the SHA-1 as its
        // 20 bytes: find and dupes read them back so.
        static const std::string none;
        const std::string sha1 = bytes_of_hex(entry.sha1);
        Statement &s = add_file;
        s.reset();
        s.bind(1, id);
        s.bind_kept_blob(2, entry.inner);
        s.bind(3, std::string(kind_name(entry.kind)));
        s.bind(4, entry.size);
        s.bind_kept_blob(5, entry.name == entry.name_shown ? none : entry.name);
        s.bind_kept(6, entry.name_shown);
        s.bind_kept(7, entry.name_ascii == entry.name_shown ? none : entry.name_ascii);
        s.bind_kept(8, entry.file_type);
        if (entry.blocks >= 0)
            s.bind(9, entry.blocks);
        if (entry.load_address >= 0)
            s.bind(10, entry.load_address);
        s.bind_kept(11, entry.disk_name);
        s.bind_kept(12, entry.disk_ascii == entry.disk_name ? none : entry.disk_ascii);
        s.bind_kept(13, entry.disk_id);
        s.bind_kept(14, entry.tune_name);
        s.bind_kept(15, entry.author);
        s.bind_kept(16, entry.tune_released);
        s.bind_kept(17, entry.basic);
        s.bind_kept_blob(18, sha1);
        s.bind_kept(19, entry.crc32);
        s.bind_kept(20, entry.geos_class);
        s.bind_kept(21, entry.geos_description);
        s.bind_kept(22, entry.name_typed);
        s.run();
        // Before the entry goes: no binding may point into it.
        s.reset();
    }

    void write(const WriteItem &item)
    {
        switch (item.what) {
        case WRITE_SEEN:
            seen(item.id);
            break;
        case WRITE_KEEP: {
            for (const std::string &why : item.scanned.refused)
                problem(item.job.path, item.job.path + " (" + why + ")", -1);
            std::string low, high;
            folder_range(item.job.path, low, high);
            keep_folder.reset();
            keep_folder.bind_blob(1, low);
            keep_folder.bind_blob(2, high);
            keep_folder.bind(3, run);
            keep_folder.run();
            break;
        }
        case WRITE_SCANNED: {
            // The walk's look-up holds: only this thread writes, and a
            // path is walked once.
            std::int64_t id = item.job.id;
            if (!item.scanned.readable) {
                // What it had stays until it can be read again.
                problem(item.job.path,
                        item.scanned.refused.empty() ? item.job.path
                                                     : item.job.path + " (" + item.scanned.refused.front() + ")",
                        -1);
                if (id >= 0)
                    seen(id);
                break;
            }
            if (id >= 0) {
                drop_files.reset();
                drop_files.bind(1, id);
                drop_files.run();
                drop_problems.reset();
                drop_problems.bind(1, id);
                drop_problems.run();
                renew_scanned.reset();
                renew_scanned.bind(1, id);
                renew_scanned.bind(2, item.job.size);
                renew_scanned.bind(3, item.job.mtime_ns);
                renew_scanned.bind(4, run);
                renew_scanned.run();
                ++summary.changed;
            } else {
                add_scanned.reset();
                add_scanned.bind_blob(1, item.job.path);
                add_scanned.bind(2, item.job.size);
                add_scanned.bind(3, item.job.mtime_ns);
                add_scanned.bind(4, run);
                add_scanned.run();
                id = sqlite3_last_insert_rowid(db);
                ++summary.added;
            }
            for (const std::string &why : item.scanned.refused)
                problem(item.job.path, item.job.path + " (" + why + ")", id);
            for (const CatalogEntry &entry : item.scanned.entries)
                insert_entry(id, entry);
            const std::lock_guard<std::mutex> hold(progress.lock);
            progress.folder = folder_of(item.job.path);
            break;
        }
        }
        progress.done += item.what == WRITE_SCANNED || item.what == WRITE_SEEN;
    }

    // What the walk of the roots did not meet is gone.
    void drop_unseen(const std::vector<std::string> &roots)
    {
        Statement gone(db, "SELECT id FROM scanned WHERE seen < ?3 AND (path = ?4 OR (path >= ?1 AND path < ?2))");
        Statement drop_scanned(db, "DELETE FROM scanned WHERE id = ?1");
        for (const std::string &root : roots) {
            std::string low, high;
            folder_range(root, low, high);
            std::vector<std::int64_t> ids;
            gone.reset();
            gone.bind_blob(1, low);
            gone.bind_blob(2, high);
            gone.bind(3, run);
            gone.bind_blob(4, root);
            while (gone.row())
                ids.push_back(gone.integer(0));
            gone.reset();
            for (const std::int64_t id : ids) {
                drop_files.reset();
                drop_files.bind(1, id);
                drop_files.run();
                drop_scanned.reset();
                drop_scanned.bind(1, id);
                drop_scanned.run();
                ++summary.dropped;
            }
        }
    }
};

// The walk: every claimed regular file below the roots, symbolic links
// not followed (a link to a folder above would make the walk endless).
struct Walk {
    Statement find_scanned;
    Pipeline &pipeline;
    UpdateSummary &summary;
    JobBatch pending_jobs[2]{};      // small files, large files
    std::int64_t pending_bytes[2]{};
    WriteBatch pending_notes{};

    void note(WriteItem item)
    {
        pending_notes.push_back(std::move(item));
        if (pending_notes.size() >= batch_notes)
            pipeline.push_notes(std::exchange(pending_notes, WriteBatch()));
    }

    void job(Job item)
    {
        const bool large = item.size >= large_file;
        pending_bytes[large] += item.size;
        pending_jobs[large].push_back(std::move(item));
        if (pending_jobs[large].size() >= batch_files || pending_bytes[large] >= batch_bytes) {
            pipeline.push_jobs(std::exchange(pending_jobs[large], JobBatch()), large);
            pending_bytes[large] = 0;
        }
    }

    // What is still held goes on at the end of the walk.
    void finish()
    {
        for (const bool large : {false, true})
            if (!pending_jobs[large].empty())
                pipeline.push_jobs(std::exchange(pending_jobs[large], JobBatch()), large);
        if (!pending_notes.empty())
            pipeline.push_notes(std::exchange(pending_notes, WriteBatch()));
    }

    void file(const std::string &path, const struct stat &status)
    {
        const std::string name = path.substr(path.rfind('/') + 1);
        const NameClaim claim = name_claim(name.c_str(), name.size());
        if (claim == CLAIM_NONE)
            return;
        Job found{path, claim, static_cast<std::int64_t>(status.st_size),
                  static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec, -1};
        find_scanned.reset();
        find_scanned.bind_blob(1, path);
        if (find_scanned.row()) {
            found.id = find_scanned.integer(0);
            if (find_scanned.integer(1) == found.size && find_scanned.integer(2) == found.mtime_ns) {
                find_scanned.reset();
                ++summary.unchanged;
                note(WriteItem{WRITE_SEEN, Job{}, found.id, {}});
                return;
            }
        }
        find_scanned.reset();
        job(std::move(found));
    }

    // A folder and every folder below it; given is the root as it was
    // given, or null for a folder below one.
    // A root that is a file: read when it can be opened; otherwise its
    // record, if it has one, stays, and the root is named with why.
    void root_file(const std::string &path, const std::string &given, const struct stat &status)
    {
        const int probe = open_path(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe >= 0) {
            close(probe);
            file(path, status);
            return;
        }
        summary.unreadable_roots.push_back(given + ": " + std::strerror(errno));
        find_scanned.reset();
        find_scanned.bind_blob(1, path);
        if (find_scanned.row())
            note(WriteItem{WRITE_SEEN, Job{}, find_scanned.integer(0), {}});
        find_scanned.reset();
    }

    void folder(const std::string &path, const std::string *given)
    {
        if (pipeline.abandoned())
            return;
        // Opened by a path of any length, from folder to folder.
        const int descriptor = open_path(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR *listing = descriptor >= 0 ? fdopendir(descriptor) : nullptr;
        if (!listing) {
            const std::string why = std::strerror(errno);
            if (descriptor >= 0)
                close(descriptor);
            // What it held stays until it can be read again. A root
            // given is named at once; a folder below, by the writer.
            ScannedFile not_read{false, {}, {}};
            if (given)
                summary.unreadable_roots.push_back(*given + ": " + why);
            else
                not_read.refused.push_back("folder: " + why);
            note(WriteItem{WRITE_KEEP, Job{path, CLAIM_NONE, 0, 0, -1}, -1, std::move(not_read)});
            return;
        }
        std::vector<std::string> folders;
        const std::string base = path == "/" ? "" : path;
        while (const dirent *entry = readdir(listing)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const std::string child = base + "/" + entry->d_name;
            if (entry->d_type == DT_DIR) {
                folders.push_back(child);
                continue;
            }
            if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
                continue;
            struct stat status;
            if (fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(status.st_mode))
                folders.push_back(child);
            else if (S_ISREG(status.st_mode))
                file(child, status);
        }
        closedir(listing);
        // Folders after files: one folder open at a time, however deep.
        for (const std::string &below : folders)
            folder(below, nullptr);
    }
};

// The progress line: files done, their rate, the folder now being read;
// cut to the terminal's width and drawn again in place.
static void draw_progress(Progress &progress, std::chrono::steady_clock::time_point start)
{
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::int64_t done = progress.done;
    std::string folder;
    {
        const std::lock_guard<std::mutex> hold(progress.lock);
        folder = progress.folder;
    }
    char head[96];
    std::snprintf(head, sizeof head, "%lld files, %.0f/s, ", static_cast<long long>(done),
                  seconds > 0 ? static_cast<double>(done) / seconds : 0.0);
    winsize size{};
    const std::size_t width = ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
    // The ASCII form takes one column a byte, so it can be cut anywhere.
    std::string line = head + outside_text(folder, DISPLAY_ASCII);
    if (line.size() >= width)
        line.resize(width - 1);
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
}

UpdateSummary update_catalogue(sqlite3 *db, const std::string &path, const std::vector<std::string> &roots,
                               const UpdateOptions &options)
{
    UpdateSummary summary;
    Progress progress;
    // The roots as absolute paths without links, so that the catalogue
    // names each file one way whatever folder update ran in; a root
    // inside another is walked once. Each with the root as it was given,
    // which its error names.
    std::vector<std::pair<std::string, std::string>> walked;
    for (const std::string &root : roots) {
        char *real = realpath(root.c_str(), nullptr);
        // realpath takes no path longer than PATH_MAX: such a root, when
        // absolute, is taken as it is given, without its last slashes.
        if (!real && errno == ENAMETOOLONG && root[0] == '/') {
            const std::size_t end = root.find_last_not_of('/');
            walked.emplace_back(root.substr(0, end == std::string::npos ? 1 : end + 1), root);
            continue;
        }
        if (!real) {
            summary.unreadable_roots.push_back(root + ": " + std::strerror(errno));
            continue;
        }
        walked.emplace_back(real, root);
        std::free(real);
    }
    std::sort(walked.begin(), walked.end());
    std::vector<std::pair<std::string, std::string>> distinct;
    std::vector<std::string> distinct_paths;
    for (const auto &[root, given] : walked) {
        const std::string &last = distinct_paths.empty() ? root : distinct_paths.back();
        const bool inside = !distinct_paths.empty() &&
                            (root == last || last == "/" || root.compare(0, last.size() + 1, last + "/") == 0);
        if (!inside) {
            distinct.emplace_back(root, given);
            distinct_paths.push_back(root);
        }
    }

    std::string message;
    sqlite3 *writer_db = open_catalogue(path, CATALOGUE_WRITE, message);
    if (!writer_db) {
        // The same file opened a moment ago: nothing is written yet.
        std::fprintf(stderr, "petpeek-catalog: %s\n", message.c_str());
        std::exit(1);
    }
    // The run's number: what it meets is marked with it.
    std::int64_t run = 1;
    try {
        must_execute(writer_db, "BEGIN IMMEDIATE; UPDATE meta SET value = value + 1 WHERE key = 'run'");
        Statement number(writer_db, "SELECT value FROM meta WHERE key = 'run'");
        if (number.row())
            run = number.integer(0);
    } catch (const CatalogueFailure &) {
        close_catalogue(writer_db);
        throw;
    }

    // The writer reads files too when it has nothing to write, so one
    // worker fewer than asked for keeps as many cores busy.
    const unsigned workers = std::max(1u, options.workers) - 1;
    // Work goes between the threads in batches, so that a thread is woken
    // once for many small files rather than once for each. The walk may
    // run ahead of the readers by 64 batches of each size, so that both
    // sizes are there to take; the records waiting for the writer take
    // at most 16 MiB.
    Pipeline pipeline(64, 16 << 20);
    // The first failure of the catalogue, the writer's or the walk's: it
    // stops every thread, and the update ends with it, its transaction
    // not committed.
    std::mutex failure_lock;
    std::string failure;
    const auto fail = [&](const CatalogueFailure &what) {
        {
            const std::lock_guard<std::mutex> hold(failure_lock);
            if (failure.empty())
                failure = what.message;
        }
        pipeline.abandon();
    };
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < workers; ++i) {
        pool.emplace_back([&] {
            JobBatch batch;
            while (pipeline.pop_jobs(batch))
                pipeline.push_records(read_jobs(batch));
        });
    }
    std::thread writer_thread([&] {
        try {
            Writer writer(writer_db, run, summary, progress);
            writer.clear_problems(distinct_paths);
            // A commit every second or 2,000 files: each transaction holds
            // whole files only, and a killed run keeps what was committed.
            auto last_commit = std::chrono::steady_clock::now();
            int uncommitted = 0;
            std::int64_t indexed = last_file_id(writer_db);
            WriteBatch records;
            JobBatch jobs;
            while (pipeline.next_for_writer(records, jobs)) {
                if (!jobs.empty())
                    records = read_jobs(jobs);
                for (const WriteItem &item : records)
                    writer.write(item);
                uncommitted += static_cast<int>(records.size());
                const auto now = std::chrono::steady_clock::now();
                if (uncommitted >= 2000 || now - last_commit > std::chrono::seconds(1)) {
                    index_new_files(writer_db, indexed);
                    must_execute(writer_db, "COMMIT; BEGIN IMMEDIATE");
                    indexed = last_file_id(writer_db);
                    uncommitted = 0;
                    last_commit = now;
                }
            }
            // The walk failed: what it did not meet is not gone.
            if (pipeline.abandoned())
                return;
            writer.drop_unseen(distinct_paths);
            index_new_files(writer_db, indexed);
            must_execute(writer_db, "COMMIT");
        } catch (const CatalogueFailure &what) {
            fail(what);
        }
    });

    const auto start = std::chrono::steady_clock::now();
    std::atomic<bool> walking{true};
    std::thread progress_thread;
    if (options.progress) {
        progress_thread = std::thread([&] {
            while (walking) {
                draw_progress(progress, start);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    }
    try {
        Walk walk{Statement(db, "SELECT id, size, mtime_ns FROM scanned WHERE path = ?1"), pipeline, summary};
        for (const auto &[root, given] : distinct) {
            struct stat status;
            if (lstat(root.c_str(), &status) == 0 && S_ISREG(status.st_mode))
                walk.root_file(root, given, status);
            else
                walk.folder(root, &given);
        }
        walk.finish();
    } catch (const CatalogueFailure &what) {
        fail(what);
    }
    pipeline.close_jobs();
    for (std::thread &worker : pool)
        worker.join();
    writer_thread.join();
    walking = false;
    if (progress_thread.joinable()) {
        progress_thread.join();
        std::fputs("\r\033[K", stderr);
    }
    if (!failure.empty()) {
        // Said at once rather than left to the close.
        std::string ignored;
        execute(writer_db, "ROLLBACK", ignored);
        close_catalogue(writer_db);
        throw CatalogueFailure{failure};
    }
    close_catalogue(writer_db);
    std::sort(summary.unreadable.begin(), summary.unreadable.end());
    return summary;
}

// The unreadable that the summary names; the rest it counts.
constexpr std::size_t summary_names = 3;

std::string summary_line(const UpdateSummary &summary)
{
    std::string line = std::to_string(summary.added) + " added, " + std::to_string(summary.changed) +
                       " changed, " + std::to_string(summary.dropped) + " dropped, " +
                       std::to_string(summary.unchanged) + " unchanged";
    const std::size_t count = summary.unreadable.size();
    if (count > 0) {
        line += "; " + std::to_string(count) + " unreadable:";
        for (std::size_t i = 0; i < count && i < summary_names; ++i)
            line += (i ? ", " : " ") + outside_text(summary.unreadable[i], locale_display_form());
        if (count > summary_names)
            line += " and " + std::to_string(count - summary_names) +
                    " more, which petpeek-catalog problems lists";
    }
    return line;
}
