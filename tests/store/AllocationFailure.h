// Out of memory on demand: the allocations of this test program fail from a chosen one on.
#pragma once

namespace buffertest {

// While alive, the first `allocationsBefore` allocations succeed and every later one throws
// std::bad_alloc, as they do once memory is exhausted.
class AllocationFailure
{
public:
    explicit AllocationFailure(long allocationsBefore);
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;

    // Whether an allocation was refused.
    bool Happened() const;
};

} // namespace buffertest
