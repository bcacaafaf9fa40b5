/*
 * Locates the end record by its last signature, then walks the central directory records from the
 * offset and count it holds. Each record points to a local header that gives where the entry's
 * data begins. A later duplicate name replaces the earlier entry.
 */
#pragma once
// The files of a zip archive (a workbook), for tests that look inside what was written: stored or
// deflated entries, found through the central directory.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <zlib.h>

namespace kg::test {

inline QMap<QString, QByteArray> zipEntries(const QByteArray& zip)
{
    // Reads little-endian values at a byte offset; u32 joins two u16 reads, low half first.
    const auto u16 = [&](qsizetype at) { return quint32(quint8(zip[at])) | quint32(quint8(zip[at + 1])) << 8; };
    const auto u32 = [&](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
    QMap<QString, QByteArray> entries;
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    // 22 bytes is the fixed size of the end record, so every field read below lies inside the
    // data.
    if (end < 0 || end + 22 > zip.size()) return entries;
    qsizetype at = qsizetype(u32(end + 16));
    // Offset 10 holds the total entry count. The walk also stops at the data's end, or at a record
    // without the central signature.
    for (quint32 n = u16(end + 10); n > 0 && at + 46 <= zip.size() && u32(at) == 0x02014b50; --n) {
        const quint32 method = u16(at + 10), packed = u32(at + 20), size = u32(at + 24);
        // The name, extra and comment lengths together give how far past the 46 fixed bytes the
        // next record starts.
        const quint32 nameLength = u16(at + 28), skip = nameLength + u16(at + 30) + u16(at + 32);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        const qsizetype local = qsizetype(u32(at + 42));
        // The local header's own name and extra lengths are read again, as they may differ from
        // the central record's.
        const qsizetype data = local + 30 + u16(local + 26) + u16(local + 28);
        QByteArray bytes(qsizetype(size), '\0');
        if (method == 0) {
            bytes = zip.mid(data, packed);
        } else {
            z_stream z{};
            // Negative window bits select raw deflate with no zlib header, as zip stores it.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef*>(bytes.data());
            z.avail_out = size;
            // One Z_FINISH call is enough because the output buffer already has the recorded
            // uncompressed size.
            const int status = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            if (status != Z_STREAM_END) bytes = "(cannot inflate)";
        }
        entries.insert(name, bytes);
        at += 46 + skip;
    }
    return entries;
}

}  // namespace kg::test
