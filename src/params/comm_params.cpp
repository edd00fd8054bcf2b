/*
 * Keeps one slot per value of commParamDefs, in the same order, and routes every read and write
 * through the value's kind: flags and indexes live in the slot's number, all other kinds in its
 * text. Values from a file come in through readStoredTextAt, which is lenient and stores something
 * for every kind; the constructor takes the same path with each default. Values from an editor
 * come in through setTextAt, which refuses what the kind cannot take. The typed setters and
 * getters throw when the name belongs to another kind.
 */
#include "params/comm_params.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/int_read.h"
#include "common/xml_characters.h"

namespace {

const ParamDef& defAt(int position) {
    return commParamDefs().at(position);
}

// 0 for a value without a pick list, so every chosen position fails the range tests that use it.
int pickListSize(const ParamDef& def) {
    return def.pickList ? static_cast<int>(def.pickList->entries.size()) : 0;
}

// The entry whose text equals the given one, letter case aside; -1 when none does.
int matchingEntry(const ParamDef& def, const QString& text) {
    // Only called for Item values, and every Item row carries a pick list. The first match wins,
    // so "pap" finds PAP at position 1.
    const QStringList& entries = def.pickList->entries;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

AppError wrongKind(const QString& name) {
    return AppError(TextParameterWrongKind, {name});
}

} // namespace

CommParams::CommParams() {
    slots_.resize(count());
    for (int i = 0; i < count(); ++i)
        readStoredTextAt(i, defAt(i).defaultText);
}

void CommParams::readStoredTextAt(int position, const QString& stored) {
    const ParamDef& def = defAt(position);
    Slot& slot = slots_[position];
    switch (def.kind) {
    case ParamKind::Flag:
        // With ExactlyOne, " 1" or "01" reads as off.
        if (def.flagReading == FlagReading::IntegerOne)
            slot.number = decimalOr(stored, 0) == 1 ? 1 : 0;
        else
            slot.number = stored == QLatin1String("1") ? 1 : 0;
        break;
    case ParamKind::Index: {
        // Text that is not an integer chooses the default entry: position 0, and
        // channel 1 for WiFi_Channel.
        const int chosen = decimalOr(stored, decimalOr(def.defaultText, 0));
        // For WiFi_Channel (12 entries): "5" chooses 5, "12" chooses nothing (-1), and "x" falls
        // back to its default "1".
        slot.number = chosen >= 0 && chosen < pickListSize(def) ? chosen : -1;
        break;
    }
    case ParamKind::Item: {
        const int entry = matchingEntry(def, stored);
        // No match takes entry 0 rather than failing, so an unknown GSM_GPRS_AUTHTYPE text reads
        // as None.
        slot.text = def.pickList->entries.at(entry < 0 ? 0 : entry);
        break;
    }
    case ParamKind::Octet:
    case ParamKind::Number:
    case ParamKind::Text:
        // Taken unchanged, even a character XML cannot hold; commParamsXml throws for such a text
        // when it is saved.
        slot.text = stored;
        break;
    }
}

int CommParams::positionOf(const QString& name) const {
    const int position = commParamPosition(name);
    if (position < 0) throw AppError(TextUnknownParameter, {name});
    return position;
}

QString CommParams::textAt(int position) const {
    const Slot& slot = slots_.at(position);
    switch (defAt(position).kind) {
    case ParamKind::Flag:
    case ParamKind::Index:
        return QString::number(slot.number);
    default:
        return slot.text;
    }
}

QString CommParams::text(const QString& name) const {
    return textAt(positionOf(name));
}

bool CommParams::setTextAt(int position, const QString& text) {
    // Also catches the -1 from commParamPosition, so setText answers false for an unknown name
    // instead of throwing.
    if (position < 0 || position >= count()) return false;
    const ParamDef& def = defAt(position);
    Slot& slot = slots_[position];
    switch (def.kind) {
    case ParamKind::Flag:
        // Only these two exact texts, whatever the flag's FlagReading: the reading rules apply to
        // file content, not to what an editor sets.
        if (text != QLatin1String("0") && text != QLatin1String("1")) return false;
        slot.number = text == QLatin1String("1") ? 1 : 0;
        return true;
    case ParamKind::Index: {
        const auto chosen = parseDecimal(text);
        // Unlike reading a file, -1 is accepted here, and a position past the list is refused
        // rather than turned into -1.
        if (!chosen || *chosen < -1 || *chosen >= pickListSize(def)) return false;
        slot.number = *chosen;
        return true;
    }
    case ParamKind::Item: {
        const int entry = matchingEntry(def, text);
        if (entry < 0) return false;
        slot.text = def.pickList->entries.at(entry);
        return true;
    }
    default:
        // Octet, Number and Text take any text here, digits or not; their ranges are tested by
        // firstParamFailure.
        if (firstCharacterXmlCannotHold(text) >= 0) return false;
        slot.text = text;
        return true;
    }
}

bool CommParams::setText(const QString& name, const QString& text) {
    return setTextAt(commParamPosition(name), text);
}

bool CommParams::flag(const QString& name) const {
    const int position = positionOf(name);
    if (defAt(position).kind != ParamKind::Flag) throw wrongKind(name);
    return slots_[position].number == 1;
}

void CommParams::setFlag(const QString& name, bool on) {
    const int position = positionOf(name);
    if (defAt(position).kind != ParamKind::Flag) throw wrongKind(name);
    slots_[position].number = on ? 1 : 0;
}

int CommParams::index(const QString& name) const {
    const int position = positionOf(name);
    if (defAt(position).kind != ParamKind::Index) throw wrongKind(name);
    return slots_[position].number;
}

void CommParams::setIndex(const QString& name, int chosen) {
    const int position = positionOf(name);
    const ParamDef& def = defAt(position);
    if (def.kind != ParamKind::Index) throw wrongKind(name);
    // For a 4-entry list, both 4 and -5 become -1.
    slots_[position].number = chosen >= 0 && chosen < pickListSize(def) ? chosen : -1;
}

QString CommParams::value(const QString& name) const {
    const int position = positionOf(name);
    const ParamKind kind = defAt(position).kind;
    if (kind == ParamKind::Flag || kind == ParamKind::Index) throw wrongKind(name);
    return slots_[position].text;
}

void CommParams::setValue(const QString& name, const QString& text) {
    const int position = positionOf(name);
    const ParamKind kind = defAt(position).kind;
    if (kind == ParamKind::Flag || kind == ParamKind::Index || kind == ParamKind::Item)
        throw wrongKind(name);
    // There is no test for characters XML cannot hold, unlike setTextAt; such a text is refused
    // only when commParamsXml writes the file.
    slots_[position].text = text;
}
