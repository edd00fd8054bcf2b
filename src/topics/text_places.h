#pragma once

#include <QByteArray>

// Lines and columns of places in a file's bytes (UTF-8), counted as Qt's XML reader counts:
// lines end at LF, CR LF or CR; a column is the number of UTF-16 units after the line's start
// (a byte-order mark not counted). Counted only when asked for, which is for a message: the
// readers that collect rows keep each row's byte offset instead.
class TextPlaces {
public:
    // data from start on (after a byte-order mark); data must outlive this.
    TextPlaces(const QByteArray& data, qsizetype start);

    struct Place {
        qint64 line = 1;
        qint64 column = 0;
    };
    // The place of byte end (the place after the bytes before it). Counts on from the place
    // asked for last when end is not before it, else from the start.
    Place at(qsizetype end);

private:
    const QByteArray& data_;
    qsizetype start_;
    qsizetype scanned_; // the place reached, a byte of the file
    Place reached_;
    bool afterCr_ = false;
};
