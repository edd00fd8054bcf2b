#pragma once

#include <QString>
#include <QStringList>

// Every caption, hint and message, fetched by index. The English defaults are one data
// file compiled into the program; a language file may override indexes 0 to 5099.
// The configurator's own texts added since lie beyond the 5300 of the table, from
// OwnTextsFirst on: English defaults in the same data file, and a language file may override
// them as it does 0 to 5099.
class TextTable {
public:
    static constexpr int Size = 5300;
    static constexpr int OverrideLimit = 5100;
    static constexpr int OwnTextsFirst = 5300;
    static constexpr int OwnTextsEnd = 10000;

    // Whether a language file may replace the entry.
    static bool isOverridable(int index) {
        return (index >= 0 && index < OverrideLimit) ||
               (index >= OwnTextsFirst && index < OwnTextsEnd);
    }

    // Created empty; loadLanguage fills it.
    TextTable() = default;

    // Clears the table and appends the 5300 English defaults in index order.
    void loadDefaults();
    // The English defaults, read only when a text is first asked for or changed: a command
    // that ends without a message never reads them.
    static TextTable englishOnDemand();
    int size() const { return texts_.isEmpty() && englishOnDemand_ ? Size : texts_.size(); }
    // An index outside the table gives a single blank, like an entry without text.
    QString text(int index) const;
    void setText(int index, const QString& text);

    // The 5300 English defaults; an index without a text holds a single blank.
    static const QStringList& englishDefaults();
    // The English defaults of the own texts, OwnTextsFirst first.
    static const QStringList& englishOwnTexts();

private:
    QStringList texts_;
    QStringList ownTexts_;
    bool englishOnDemand_ = false; // while texts_ is empty: the English defaults
};

// Applies one language file to the table (the grammar of the .lng files).
// A file that cannot be read leaves the table as it was; loading never throws.
void loadLanguageFile(TextTable& table, const QString& path);

// Refills the table with the English defaults, then applies languageDir/<language>.lng;
// when that file is missing, language becomes "English" and English.lng is applied if present.
void loadLanguage(TextTable& table, const QString& languageDir, QString& language);
