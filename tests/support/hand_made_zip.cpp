/*
 * Builds a ZIP archive in memory from the given entries, each stored or deflated, for tests that
 * need exact control of its bytes. Each entry writes a local header and its data to out. Its
 * central directory record, which points back at the offset of that local header, is collected
 * separately. The directory and the end record follow all entries. Sizes and offsets are written
 * as 32-bit values and entry counts as 16-bit values, with no ZIP64 records.
 */
#include "support/hand_made_zip.h"

#include <QtEndian>

namespace {

// Bitwise CRC-32 over the uncompressed data, as ZIP requires. (0u - (crc & 1u)) is all ones when
// the low bit is set, so the polynomial is XORed in only then.
quint32 crc32Of(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}
void put32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Raw deflate: qCompress gives a 4-byte length, a 2-byte zlib header, the deflate
// stream and a 4-byte Adler-32.
QByteArray rawDeflate(const QByteArray& data) {
    const QByteArray z = qCompress(data, 9);
    // Drops the first 6 and the last 4 bytes, so a 100-byte qCompress result yields the 90-byte
    // raw stream between them.
    return z.mid(6, z.size() - 10);
}

} // namespace

QByteArray handMadeZip(const QList<HandMadeZipEntry>& entries) {
    QByteArray out;
    QByteArray central;
    for (const HandMadeZipEntry& e : entries) {
        const QByteArray body = e.deflate ? rawDeflate(e.data) : e.data;
        const quint16 method = e.deflate ? 8 : 0;
        const quint32 crc = crc32Of(e.data);
        // Taken before the header is written, so the central record points at this entry's
        // signature.
        const quint32 offset = static_cast<quint32>(out.size());

        put32(out, 0x04034b50);
        put16(out, 20);     // version needed
        put16(out, 0x0800); // names in UTF-8
        put16(out, method);
        put16(out, 0);    // time
        put16(out, 0x21); // date: 1980-01-01
        put32(out, crc);
        put32(out, static_cast<quint32>(body.size()));
        put32(out, static_cast<quint32>(e.data.size()));
        put16(out, static_cast<quint16>(e.name.size()));
        put16(out, 0);
        out += e.name + body;

        put32(central, 0x02014b50);
        put16(central, (3 << 8) | 20); // made by Unix
        put16(central, 20);
        put16(central, 0x0800);
        put16(central, method);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, static_cast<quint32>(body.size()));
        put32(central, static_cast<quint32>(e.data.size()));
        put16(central, static_cast<quint16>(e.name.size()));
        put16(central, 0); // extra
        put16(central, 0); // comment
        put16(central, 0); // disk
        put16(central, 0); // internal attributes
        // The Unix file mode goes in the high 16 bits of the external attributes, read together
        // with the made-by-Unix value above.
        put32(central, e.unixMode << 16);
        put32(central, offset);
        central += e.name;
    }
    const quint32 centralOffset = static_cast<quint32>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<quint16>(entries.size()));
    put16(out, static_cast<quint16>(entries.size()));
    put32(out, static_cast<quint32>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}
