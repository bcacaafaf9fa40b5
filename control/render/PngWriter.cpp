// The file is written here rather than through libpng so that the pixels can be compressed in two
// halves on two threads, as pigz does: each half is a raw deflate stream, the first ending on a
// byte boundary (a sync flush) and the second finishing the stream, so that the two joined are
// one stream; the Adler-32 of the whole is combined from the halves'. The second half cannot
// refer back into the first, which costs well under 1 % of the size on charts.
#include "control/render/PngWriter.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "control/render/LargePages.h"
#include "core/Error.h"

namespace kg::control {

namespace {

constexpr int kLevel = 1;
// Below this many bytes of pixels a second thread costs more than it saves.
constexpr size_t kSplitBytes = size_t(512) << 10;
// The most a PNG chunk may hold.
constexpr size_t kMostChunk = size_t(1) << 30;
// What one deflate stream at the default window and memory level allocates (some 268 KB), with room.
constexpr size_t kStreamBytes = size_t(320) << 10;

size_t roundUp(size_t n) { return (n + 63) & ~size_t(63); }

// Rows [first, last) of `image` as PNG scanlines (filter byte 0, then R G B), deflated into memory
// laid out before the threads start, so that neither thread allocates or faults in small pages.
struct Half {
    int first = 0, last = 0;
    bool finish = false;  // the last half ends the stream
    size_t length = 0;  // bytes before compression
    size_t room = 0;  // output room for the worst case, so deflate never waits for space
    size_t scratchBytes = 0;  // this half's share of the scratch memory: stream, row, output
    unsigned char* memory = nullptr;
    unsigned char* out = nullptr;
    size_t outBytes = 0;
    uLong adler = 1;
    bool ok = false;

    // Sizes the work for a picture `width` wide.
    void plan(int width)
    {
        length = (size_t(width) * 3 + 1) * size_t(last - first);
        room = deflateBound(nullptr, uLong(length));
        scratchBytes = kStreamBytes + roundUp(size_t(width) * 3 + 1) + roundUp(room);
    }

    void run(const QImage& image) noexcept { ok = deflateRows(image); }

private:
    // zlib's tables come from the front of this half's memory; past it, from the heap.
    struct Tables {
        unsigned char *at, *end;
    };
    static voidpf allocate(voidpf opaque, uInt items, uInt size)
    {
        auto* t = static_cast<Tables*>(opaque);
        const size_t n = roundUp(size_t(items) * size);
        if (size_t(t->end - t->at) < n) return calloc(items, size);
        void* p = t->at;
        t->at += n;
        return p;
    }
    static void release(voidpf opaque, voidpf p)
    {
        auto* t = static_cast<Tables*>(opaque);
        if (p < static_cast<void*>(t->end - kStreamBytes) || p >= static_cast<void*>(t->end)) free(p);
    }

    bool deflateRows(const QImage& image)
    {
        Tables tables{memory, memory + kStreamBytes};
        z_stream z{};
        z.zalloc = allocate;
        z.zfree = release;
        z.opaque = &tables;
        if (deflateInit2(&z, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
        struct End {
            z_stream& z;
            ~End() { deflateEnd(&z); }
        } end{z};
        const size_t rowBytes = size_t(image.width()) * 3 + 1;
        unsigned char* row = memory + kStreamBytes;
        out = row + roundUp(rowBytes);
        z.next_out = out;
        z.avail_out = uInt(room);
        adler = adler32(0, nullptr, 0);
        for (int y = first; y < last; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            unsigned char* o = row;
            *o++ = 0;  // filter: none
            for (int x = 0, w = image.width(); x < w; ++x) {
                *o++ = static_cast<unsigned char>(qRed(src[x]));
                *o++ = static_cast<unsigned char>(qGreen(src[x]));
                *o++ = static_cast<unsigned char>(qBlue(src[x]));
            }
            adler = adler32(adler, row, uInt(rowBytes));
            z.next_in = row;
            z.avail_in = uInt(rowBytes);
            const int flush = y + 1 < last ? Z_NO_FLUSH : finish ? Z_FINISH : Z_SYNC_FLUSH;
            const int rc = deflate(&z, flush);
            if (z.avail_in != 0 || (rc != Z_OK && rc != Z_STREAM_END)) return false;
        }
        outBytes = room - z.avail_out;
        return true;
    }
};

void putBig32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

void put32(QByteArray& out, uint32_t v)
{
    unsigned char b[4];
    putBig32(b, v);
    out.append(reinterpret_cast<const char*>(b), 4);
}

void putChunk(QByteArray& out, const char* type, const unsigned char* data, size_t n)
{
    put32(out, uint32_t(n));
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (n > 0) crc = crc32_z(crc, data, n);  // a null buffer would restart the sum
    out.append(type, 4);
    out.append(reinterpret_cast<const char*>(data), qsizetype(n));
    put32(out, uint32_t(crc));
}

QByteArray pngFile(const QImage& image, const std::vector<Half>& halves)
{
    // The zlib stream: its header (deflate, 32 KB window, fastest), the halves, the Adler-32.
    std::vector<unsigned char> idat = {0x78, 0x01};
    uLong adler = halves.front().adler;
    for (size_t i = 0; i < halves.size(); ++i) {
        idat.insert(idat.end(), halves[i].out, halves[i].out + halves[i].outBytes);
        if (i > 0) adler = adler32_combine(adler, halves[i].adler, z_off_t(halves[i].length));
    }
    idat.resize(idat.size() + 4);
    putBig32(idat.data() + idat.size() - 4, uint32_t(adler));

    QByteArray png;
    png.reserve(qsizetype(idat.size() + 128));
    png.append("\x89PNG\r\n\x1a\n", 8);
    unsigned char header[13];
    putBig32(header, uint32_t(image.width()));
    putBig32(header + 4, uint32_t(image.height()));
    const unsigned char rest[5] = {8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, adaptive filtering, no interlace
    std::memcpy(header + 8, rest, sizeof rest);
    putChunk(png, "IHDR", header, sizeof header);
    unsigned char dpi[9];  // 96 dpi, as the chart's sizes are meant: 3780 pixels a metre both ways
    putBig32(dpi, 3780);
    putBig32(dpi + 4, 3780);
    dpi[8] = 1;
    putChunk(png, "pHYs", dpi, sizeof dpi);
    for (size_t at = 0; at < idat.size(); at += kMostChunk)
        putChunk(png, "IDAT", idat.data() + at, std::min(kMostChunk, idat.size() - at));
    putChunk(png, "IEND", nullptr, 0);
    return png;
}

Error outOfMemory(const char* what, const QImage& image)
{
    return Error::outOfMemory(std::string("PNG ") + what + " of a " + std::to_string(image.width()) + "x" +
                              std::to_string(image.height()) + " picture");
}

}  // namespace

QByteArray encodePng(const QImage& source)
{
    if (source.isNull()) throw Error::invalidCall("PNG of an empty image");
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    const int h = image.height();
    const bool split = h >= 2 && size_t(image.width()) * 3 * size_t(h) >= kSplitBytes;
    std::vector<Half> halves(split ? 2 : 1);
    halves.front().last = split ? h / 2 : h;
    halves.back().first = split ? h / 2 : 0;
    halves.back().last = h;
    halves.back().finish = true;
    size_t scratchBytes = 0;
    for (Half& half : halves) {
        half.plan(image.width());
        scratchBytes += half.scratchBytes;
    }
    std::unique_ptr<LargePages> largePages = LargePages::map(scratchBytes);
    std::unique_ptr<unsigned char[]> smallPages;
    unsigned char* scratch = largePages ? largePages->data() : nullptr;
    if (!scratch) {
        smallPages.reset(new (std::nothrow) unsigned char[scratchBytes]);
        scratch = smallPages.get();
    }
    if (!scratch) throw outOfMemory("scratch memory", image);
    for (Half& half : halves) {
        half.memory = scratch;
        scratch += half.scratchBytes;
    }
    std::thread second;
    if (split) {
        try {
            second = std::thread([&] { halves.back().run(image); });
        } catch (const std::exception&) {
            halves.back().run(image);  // no thread to be had: one after the other
        }
    }
    halves.front().run(image);
    if (second.joinable()) second.join();
    for (const Half& half : halves)
        if (!half.ok) throw outOfMemory("encoding", image);
    try {
        return pngFile(image, halves);
    } catch (const std::bad_alloc&) {
        throw outOfMemory("file", image);
    }
}

}  // namespace kg::control
