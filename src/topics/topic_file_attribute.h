#pragma once

#include <QStringView>

// One attribute of a row as written: its name (prefix included) and its value after the
// references were replaced and the blanks written in it became spaces.
class TopicFileAttribute {
public:
    TopicFileAttribute(QStringView name, QStringView value) : name_(name), value_(value) {}

    QStringView qualifiedName() const { return name_; }
    QStringView value() const { return value_; }

private:
    QStringView name_;
    QStringView value_;
};
