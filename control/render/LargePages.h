#pragma once
// Memory for a large, short-lived buffer (a chart picture, the PNG encoder's tables) in pages of
// 2 MB where the system gives them. On a virtual machine each 4 KB page costs some 10 us to fault
// in: an 800 x 600 picture alone has 469 of them, against one large page cleared at once.
#include <cstddef>
#include <memory>

namespace kg::control {

class LargePages {
public:
    // `bytes` of zeroed memory, 2 MB aligned; null when the system has no address space to give.
    static std::unique_ptr<LargePages> map(size_t bytes);
    ~LargePages();
    LargePages(const LargePages&) = delete;
    LargePages& operator=(const LargePages&) = delete;

    unsigned char* data() const { return data_; }
    size_t size() const { return size_; }

private:
    LargePages(void* base, size_t mapped, unsigned char* data, size_t size)
        : base_(base), mapped_(mapped), data_(data), size_(size)
    {
    }
    void* base_;
    size_t mapped_;
    unsigned char* data_;
    size_t size_;
};

}  // namespace kg::control
