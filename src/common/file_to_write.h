#pragma once

#include <QByteArray>
#include <QString>

// One file of a group that the safe writer writes together.
struct FileToWrite {
    QString name; // a bare file name inside the folder
    QByteArray data;
};
