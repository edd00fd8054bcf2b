#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QtGlobal>

// A window's widget by its object name: the windows keep their widgets private, so tests
// reach them the way a person's tools would, through the object tree. A missing widget ends
// the test run with its name rather than a null pointer fault later.
template <class Widget> Widget* child(const QObject& window, const char* name) {
    auto* found = window.findChild<Widget*>(QLatin1String(name));
    if (!found) qFatal("no widget named %s of the expected type", name);
    return found;
}

// One of a row of widgets named prefix1, prefix2, ... (number counts from 1).
template <class Widget> Widget* child(const QObject& window, const char* prefix, int number) {
    const QByteArray name = QByteArray(prefix) + QByteArray::number(number);
    return child<Widget>(window, name.constData());
}

// The whole row prefix1 ... prefix<count>, in order.
template <class Widget>
QList<Widget*> childRow(const QObject& window, const char* prefix, int count) {
    QList<Widget*> row;
    for (int number = 1; number <= count; ++number)
        row.append(child<Widget>(window, prefix, number));
    return row;
}
