/*
 * Looks up a row's attributes with a circular search, and counts the row's place only once, when
 * it is first asked for.
 */
#include "topics/topic_file_row.h"

std::optional<QStringView> TopicFileRow::attribute(QStringView name) const {
    const qsizetype count = attributes_.size();
    for (qsizetype k = 0; k < count; ++k) {
        // With no attributes the loop never runs, so there is no modulo by zero.
        const qsizetype i = (next_ + k) % count;
        if (attributes_[i].qualifiedName() == name) {
            next_ = i + 1;
            return attributes_[i].value();
        }
    }
    return std::nullopt;
}

const TextPlaces::Place& TopicFileRow::place() const {
    if (places_) {
        place_ = places_->at(tagEnd_);
        places_ = nullptr;
    }
    return place_;
}
