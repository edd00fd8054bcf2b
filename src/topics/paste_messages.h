#pragma once

#include "texts/text_table.h"
#include "topics/row_routines.h"

// The text indexes of the three messages of Paste Row.
constexpr int TextPasteRowUsed = 1100;
constexpr int TextPasteBadCopy = 1101;
constexpr int TextPasteNoCopy = 1102;

inline PasteMessages pasteMessages(const TextTable& texts) {
    return PasteMessages{texts.text(TextPasteRowUsed), texts.text(TextPasteBadCopy),
                         texts.text(TextPasteNoCopy)};
}
