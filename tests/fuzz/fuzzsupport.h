#pragma once
// Shared by the fuzz targets: the input as a QByteArray without a copy, a check that stops the
// run with a message libFuzzer keeps beside the crashing input, and the peak heap an input
// makes the program hold (counted through the sanitizer's allocation hooks).

#include <QByteArray>

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace pavrel::fuzz {

namespace heap {
inline int64_t live = 0;
inline int64_t peak = 0;
inline int64_t worstRatio = 0; // of the peak to the unpacked size, in percent

inline void onMalloc(const volatile void*, size_t size)
{
    live += int64_t(size);
    peak = std::max(peak, live);
}
inline void onFree(const volatile void* p)
{
    live -= int64_t(__sanitizer_get_allocated_size(const_cast<const void*>(p)));
}
inline const bool installed = [] {
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
    std::atexit([] { std::fprintf(stderr, "stat::worst_heap_per_unpacked_byte: %.2f\n", worstRatio / 100.0); });
    return true;
}();
} // namespace heap

// The most heap the program held since the scope began, beyond what it held at the start.
class PeakHeap
{
public:
    PeakHeap() : m_base(heap::live) { heap::peak = heap::live; }
    int64_t bytes() const { return heap::peak - m_base; }

private:
    int64_t m_base;
};

inline QByteArray input(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

[[noreturn]] inline void failed(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

// Fails the run when reading an input of `unpacked` bytes held more than `factor` times that
// beyond a fixed allowance (the readers' tables, buffers of a fixed size).
inline void checkHeap(const PeakHeap& scope, int64_t unpacked, int64_t factor, int64_t allowance)
{
    const int64_t used = scope.bytes();
    if (unpacked > 0)
        heap::worstRatio = std::max(heap::worstRatio, std::max<int64_t>(0, used - allowance) * 100 / unpacked);
    if (used > factor * unpacked + allowance) {
        std::fprintf(stderr, "fuzz check failed: %lld bytes held for %lld unpacked\n", static_cast<long long>(used),
                     static_cast<long long>(unpacked));
        std::abort();
    }
}

} // namespace pavrel::fuzz

#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ::pavrel::fuzz::failed(#cond, __FILE__, __LINE__);                                                         \
    } while (false)
