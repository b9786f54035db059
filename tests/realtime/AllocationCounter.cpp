#include "AllocationCounter.h"

#include <cstddef>

// The C allocator itself is replaced, so every way memory is taken is seen: operator new, the
// framework's heap blocks and plain malloc all end up here. glibc keeps its entry points
// reachable under their internal names. (Sanitizer builds replace the allocator themselves and
// leave these tests out.)
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" void __libc_free (void*);

namespace
{
thread_local bool counting = false;
thread_local int64_t events = 0;

inline void note() noexcept
{
    if (counting)
        ++events;
}
} // namespace

extern "C" void* malloc (std::size_t size)
{
    note();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size)
{
    note();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, std::size_t size)
{
    note();
    return __libc_realloc (p, size);
}

extern "C" void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    note();
    return __libc_memalign (alignment, size);
}

extern "C" int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    note();
    *out = __libc_memalign (alignment, size);
    return *out != nullptr || size == 0 ? 0 : 12; // ENOMEM
}

// Freeing on the audio thread is as bad as allocating: it can take the allocator's lock.
extern "C" void free (void* p)
{
    if (p != nullptr)
        note();
    __libc_free (p);
}

namespace rtcheck
{
ScopedAllocationCount::ScopedAllocationCount()
{
    events = 0;
    counting = true;
}
ScopedAllocationCount::~ScopedAllocationCount() { counting = false; }
int64_t ScopedAllocationCount::count() const { return events; }
} // namespace rtcheck
