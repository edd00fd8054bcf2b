/*
 * Turns a byte offset into a line and a UTF-16 column by scanning on from the offset asked for
 * last. The line, the column and whether the last byte scanned was CR are kept between calls.
 * Calls with rising offsets therefore read each byte once.
 */
#include "topics/text_places.h"

#include <algorithm>

TextPlaces::TextPlaces(const QByteArray& data, qsizetype start)
    : data_(data), start_(start), scanned_(start) {}

TextPlaces::Place TextPlaces::at(qsizetype end) {
    end = std::clamp(end, start_, data_.size());
    // The counts cannot be undone, so an earlier offset restarts the scan from start_.
    if (end < scanned_) {
        scanned_ = start_;
        reached_ = Place();
        afterCr_ = false;
    }
    // The bytes are counted in simple passes the compiler vectorizes, not one branch per
    // byte.
    const uchar* from = reinterpret_cast<const uchar*>(data_.constData()) + scanned_;
    const uchar* to = reinterpret_cast<const uchar*>(data_.constData()) + end;
    const uchar* lineStart = from;
    qsizetype breaks = 0;
    // A CR that ended the previous scan and an LF that starts this one form one line break,
    // counted once here.
    qsizetype crLf = afterCr_ && from < to && *from == '\n';
    for (const uchar* p = from; p < to; ++p)
        breaks += (*p == '\n') + (*p == '\r');
    if (breaks > 0) {
        for (const uchar* p = from; p + 1 < to; ++p)
            crLf += p[0] == '\r' && p[1] == '\n';
        // Each CR LF pair was counted as two breaks. "a\r\nb" gives breaks 2 and crLf 1, so one
        // new line.
        reached_.line += breaks - crLf;
        lineStart = to;
        // Since breaks > 0, a break lies in [from, to), so this walk back to just after the last
        // break stops inside the scanned bytes.
        while (lineStart[-1] != '\n' && lineStart[-1] != '\r')
            --lineStart;
        reached_.column = 0;
    }
    // Continuation bytes add nothing; a four-byte sequence is two UTF-16 units.
    qint64 units = 0;
    for (const uchar* p = lineStart; p < to; ++p)
        units += ((*p & 0xC0) != 0x80) + (*p >= 0xF0);
    reached_.column += units;
    // With no new bytes, afterCr_ stays as the previous scan left it.
    if (to > from) afterCr_ = to[-1] == '\r';
    scanned_ = end;
    return reached_;
}
