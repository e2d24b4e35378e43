// The memory that the catalogue may spend on reading one C64 file, counted
// as the readers grow, so that no file can take the update down with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// What reading one C64 file's bytes (a disk, a tape, a program, a tune, on
// its own or in an archive) may allocate in all: 16 MiB, and eight times
// its size. A disk's or a tape's files, the records and a BASIC listing
// take a few times the image's size; a reader that a file's bytes drive
// further than that is stopped.
inline constexpr std::int64_t describe_base_bytes = 16 << 20;
inline constexpr std::int64_t describe_bytes_per_byte = 8;
std::int64_t describe_budget(std::size_t size);

// Thrown by operator new when an allocation would pass the budget.
struct BudgetExceeded : std::bad_alloc {
    const char *what() const noexcept override;
};

// While one stands, every allocation through operator new on this thread
// counts against its bytes, and against those of the budget it stands
// in; past them, the allocation throws BudgetExceeded. What is freed is
// not given back: the count bounds all that the readers make, not only
// what they hold at once, and needs no word from the deletes.
// Allocations on other threads, and those of C libraries through malloc,
// are not counted.
class AllocationBudget {
public:
    explicit AllocationBudget(std::int64_t bytes);
    ~AllocationBudget();
    AllocationBudget(const AllocationBudget &) = delete;
    AllocationBudget &operator=(const AllocationBudget &) = delete;
    // Called by operator new: false when the bytes would pass the budget.
    bool take(std::size_t bytes);

private:
    std::int64_t left_;
    AllocationBudget *outer_;
};
