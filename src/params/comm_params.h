#pragma once

#include "params/comm_params_schema.h"

#include <QList>
#include <QString>

// The communication parameters of one configuration: the 115 values of ParGen.xml.
// Texts are held exactly as typed; a flag is on or off; an index is the chosen position
// in its pick list, -1 when nothing is chosen (also for a stored position outside the
// list); an item is one of its entries' own texts.
//
// Values are addressed by element name or by position in commParamDefs(). An unknown
// name or a value of another kind is a programming error and throws AppError.
class CommParams {
public:
    // Every value at its default: the configuration without ParGen.xml.
    CommParams();

    static int count() { return static_cast<int>(commParamDefs().size()); }

    // The value as the next save writes it.
    QString text(const QString& name) const;
    QString textAt(int position) const;
    // Sets a value from the text a save would write: a flag takes "0" or "1", an index
    // "-1" or a position of its list, an item one of its entries (letter case aside; the
    // entry's own text is kept); other kinds take any text. Returns false, changing
    // nothing, for an unknown name, a text its kind does not take, or a character that
    // an XML file cannot hold.
    bool setText(const QString& name, const QString& text);
    bool setTextAt(int position, const QString& text);

    bool flag(const QString& name) const;
    void setFlag(const QString& name, bool on);
    // The chosen position, -1 when nothing is chosen.
    int index(const QString& name) const;
    // A position outside the pick list chooses nothing (-1).
    void setIndex(const QString& name, int position);
    // Text, number, octet and item values: the text itself.
    QString value(const QString& name) const;
    // For text, number and octet kinds; items take setText.
    void setValue(const QString& name, const QString& text);

    // Takes a value as ParGen.xml stores it, by the file's reading rules: a flag is on for
    // "1" (or, for the few flags read as integers, for any integer equal to 1); an index
    // reads a decimal position, text that is not an integer choosing the default entry
    // and a position outside the list choosing nothing; an item matches its entries
    // letter case aside, else takes the first; other kinds take the text unchanged.
    void readStoredTextAt(int position, const QString& stored);

    bool operator==(const CommParams&) const = default;

private:
    struct Slot {
        QString text;   // text, number, octet and item kinds
        int number = 0; // flag: 0 or 1; index: the position or -1
        bool operator==(const Slot&) const = default;
    };

    int positionOf(const QString& name) const;

    QList<Slot> slots_;
};
