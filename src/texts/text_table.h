#pragma once

#include <QString>
#include <QStringList>

// Every caption, hint and message, fetched by index. The English defaults are one data
// file compiled into the program; a language file may override indexes 0 to 5099.
class TextTable {
public:
    static constexpr int Size = 6600;
    static constexpr int OverrideLimit = 5100;
    // Texts added from this index on take translations again; 5100 up to it stay English.
    static constexpr int TranslatedAgainFrom = 5300;
    // Whether a language file may replace the text at index.
    static constexpr bool isTranslatable(int index) {
        return (index >= 0 && index < OverrideLimit) ||
               (index >= TranslatedAgainFrom && index < Size);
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
