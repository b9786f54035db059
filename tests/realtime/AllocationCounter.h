#pragma once

#include <cstdint>

// Counts heap allocations and frees made on the calling thread while a ScopedAllocationCount is alive.
// The global operator new/delete of this test binary are replaced (AllocationCounter.cpp).
namespace rtcheck
{
struct ScopedAllocationCount
{
    ScopedAllocationCount();
    ~ScopedAllocationCount();
    int64_t count() const;
};
} // namespace rtcheck
