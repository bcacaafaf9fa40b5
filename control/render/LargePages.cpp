#include "control/render/LargePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace kg::control {

namespace {
constexpr size_t kLargePage = size_t(2) << 20;
}

std::unique_ptr<LargePages> LargePages::map(size_t bytes)
{
    if (bytes == 0 || bytes > SIZE_MAX - 2 * kLargePage) return nullptr;
    const size_t size = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    // One page more than asked, so that an aligned start can be found inside.
    const size_t mapped = size + kLargePage;
    void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    auto* data = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(base) + kLargePage - 1) &
                                                  ~uintptr_t(kLargePage - 1));
#ifdef MADV_HUGEPAGE
    madvise(data, size, MADV_HUGEPAGE);  // a hint: without it the pages are small, and all still works
#endif
    return std::unique_ptr<LargePages>(new LargePages(base, mapped, data, bytes));
}

LargePages::~LargePages() { munmap(base_, mapped_); }

}  // namespace kg::control
