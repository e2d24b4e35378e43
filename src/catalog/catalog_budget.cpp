// The per-file memory budget: operator new replaced for petpeek-catalog, so
// that the readers' own vectors, which know nothing of the catalogue, are
// counted as they grow, on the thread that reads the file.
#include "catalog/catalog_budget.h"

#include <cstdlib>

// The budget of this thread, or none. A plain pointer: operator new reads
// it on every allocation of every thread.
static thread_local AllocationBudget *current_budget = nullptr;

std::int64_t describe_budget(std::size_t size)
{
    return describe_base_bytes + describe_bytes_per_byte * static_cast<std::int64_t>(size);
}

const char *BudgetExceeded::what() const noexcept
{
    return "the memory budget of one file is spent";
}

AllocationBudget::AllocationBudget(std::int64_t bytes) : left_(bytes), outer_(current_budget)
{
    current_budget = this;
}

AllocationBudget::~AllocationBudget()
{
    current_budget = outer_;
}

bool AllocationBudget::take(std::size_t bytes)
{
    if (bytes > static_cast<std::uint64_t>(left_))
        return false;
    left_ -= static_cast<std::int64_t>(bytes);
    return !outer_ || outer_->take(bytes);
}

// The replaceable allocation functions of the standard, as the library's
// own are (malloc, the new handler, std::bad_alloc), with the budget's
// check first. Every form without an alignment is replaced, the nothrow
// ones and the deletes with them, so that every block is freed by the
// allocator that made it, as the sanitizers check; the aligned forms,
// which the readers do not use, stay the library's, all of them.
void *operator new(std::size_t size)
{
    if (current_budget && !current_budget->take(size))
        throw BudgetExceeded();
    for (;;) {
        if (void *block = std::malloc(size ? size : 1))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void *operator new[](std::size_t size)
{
    return ::operator new(size);
}

void operator delete(void *block) noexcept
{
    std::free(block);
}

void operator delete[](void *block) noexcept
{
    std::free(block);
}

void operator delete(void *block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void *block, std::size_t) noexcept
{
    std::free(block);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return ::operator new(size, std::nothrow);
}

void operator delete(void *block, const std::nothrow_t &) noexcept
{
    std::free(block);
}

void operator delete[](void *block, const std::nothrow_t &) noexcept
{
    std::free(block);
}
