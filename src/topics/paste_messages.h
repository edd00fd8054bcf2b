/*
 * Fetches the three paste messages from the text table by their text indexes.
 */
#pragma once

#include "common/text_index.h"
#include "texts/text_table.h"
#include "topics/row_routines.h"

inline PasteMessages pasteMessages(const TextTable& texts) {
    return PasteMessages{texts.text(TextPasteRowUsed), texts.text(TextPasteBadCopy),
                         texts.text(TextPasteNoCopy)};
}
