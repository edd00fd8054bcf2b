/*
 * Strips every carriage return and line feed, wherever they stand.
 */
#include "common/line_breaks.h"

QString withoutLineBreaks(QString text) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}
