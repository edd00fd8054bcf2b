#pragma once

#include "topics/text_places.h"
#include "topics/topic_file_attribute.h"

#include <optional>
#include <span>

// One row of a list of MQTT_Set_Topic.xml, as the reading pass reaches it: a child element of
// the list, whatever its name. Its views are valid only while the row is being handled.
class TopicFileRow {
public:
    TopicFileRow(QStringView element, std::span<const TopicFileAttribute> attributes, int number,
                 qint64 line, qint64 column)
        : element_(element), attributes_(attributes), number_(number), place_{line, column} {}
    // Its start tag ends at byte tagEnd of the file that places counts in: the line and
    // column are counted only when asked for.
    TopicFileRow(QStringView element, std::span<const TopicFileAttribute> attributes, int number,
                 TextPlaces& places, qsizetype tagEnd)
        : element_(element), attributes_(attributes), number_(number), places_(&places),
          tagEnd_(tagEnd) {}

    QStringView element() const { return element_; }
    // Every attribute in document order.
    std::span<const TopicFileAttribute> attributes() const { return attributes_; }
    // The value of the attribute of exactly this (case-sensitive) name; nothing without one.
    std::optional<QStringView> attribute(QStringView name) const;

    // 1 for the list's first row.
    int number() const { return number_; }
    // Where the row's start tag ends.
    qint64 line() const { return place().line; }
    qint64 column() const { return place().column; }

private:
    QStringView element_;
    std::span<const TopicFileAttribute> attributes_;
    int number_;
    const TextPlaces::Place& place() const;

    mutable TextPlaces::Place place_;
    mutable TextPlaces* places_ = nullptr; // while place_ is not yet counted
    qsizetype tagEnd_ = 0;
    // Rows list their attributes in the same order, and readers ask for them in that order:
    // each search starts after the attribute found last.
    mutable qsizetype next_ = 0;
};
