#pragma once

#include "common/english_texts.h"

#include <QString>
#include <QStringList>

// Every caption, hint and message, fetched by index. The English defaults are one data
// file compiled into the program; a language file may override indexes 0 to 5099 and the
// program's own texts from 5300 on (5100 to 5299 always stay English).
class TextTable {
public:
    static constexpr int Size = EnglishTexts::Size;
    static constexpr int OverrideLimit = 5100;
    // Where the program's own texts start, after the table every language file is made for.
    static constexpr int OwnTextsStart = 5300;
    static constexpr bool mayOverride(int index) {
        return (index >= 0 && index < OverrideLimit) || (index >= OwnTextsStart && index < Size);
    }

    // Created empty; loadLanguage fills it.
    TextTable() = default;

    // Clears the table and appends the English defaults in index order.
    void loadDefaults();
    // The English defaults, read only when a text is first asked for or changed: a command
    // that ends without a message never reads them.
    static TextTable englishOnDemand();
    int size() const { return texts_.isEmpty() && englishOnDemand_ ? Size : texts_.size(); }
    // An index outside the table gives a single blank, like an entry without text.
    QString text(int index) const;
    void setText(int index, const QString& text);

    // The English defaults; an index without a text holds a single blank.
    static const QStringList& englishDefaults();

private:
    QStringList texts_;
    bool englishOnDemand_ = false; // while texts_ is empty: the English defaults
};

// Applies one language file to the table (the grammar of the .lng files).
// A file that cannot be read leaves the table as it was; loading never throws.
void loadLanguageFile(TextTable& table, const QString& path);

// Refills the table with the English defaults, then applies languageDir/<language>.lng;
// when that file is missing, language becomes "English" and English.lng is applied if present.
void loadLanguage(TextTable& table, const QString& languageDir, QString& language);
