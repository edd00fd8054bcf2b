#pragma once

#include <QByteArray>
#include <QList>

// Zip archives written byte by byte, for tests that need what no well-behaved writer
// makes: names that leave the folder, links, device files, two entries of one name.
struct HandMadeZipEntry {
    QByteArray name;
    QByteArray data;            // the entry's content, uncompressed
    quint32 unixMode = 0100644; // type and permission bits, as in st_mode
    bool deflate = false;       // stored otherwise
};

QByteArray handMadeZip(const QList<HandMadeZipEntry>& entries);
