// The program's own operator new and delete, over malloc and free, with a countdown that makes
// them fail: the line list's allocations (its bytes, its line records, the file's bytes) all go
// through them.
#include "AllocationFailure.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations left before they fail; negative while no failure is wanted.
long g_allowed = -1;
bool g_refused = false;

void* allocate(std::size_t size)
{
    if (g_allowed == 0) {
        g_refused = true;
        throw std::bad_alloc();
    }
    if (g_allowed > 0)
        --g_allowed;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateNoThrow(std::size_t size) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateNoThrow(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateNoThrow(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace buffertest {

AllocationFailure::AllocationFailure(long allocationsBefore)
{
    g_refused = false;
    g_allowed = allocationsBefore;
}

AllocationFailure::~AllocationFailure()
{
    g_allowed = -1;
}

bool AllocationFailure::Happened() const
{
    return g_refused;
}

} // namespace buffertest
