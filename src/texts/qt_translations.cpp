/*
 * Finds the locale a language file stands for and installs Qt's own translation for it.
 * languageLocale decodes the file and looks for a "; locale = xx" line, falling back to a table of
 * language names keyed by the file's base name. useQtTranslations keeps at most one translator in
 * a function-local static and removes the previous one before anything else. It then tries the
 * directories in order, and the first that loads wins.
 */
#include "texts/qt_translations.h"

#include "texts/language_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

#include <memory>

namespace {

// Language files name themselves in their own language; the usual names, lower case.
QString localeOfName(const QString& name) {
    // Lookup is by the lower-cased name, so "Deutsch" gives "de"; a name not in the table gives an
    // empty string through value().
    static const QHash<QString, QString> locales = {
        {QStringLiteral("english"), QStringLiteral("en")},
        {QStringLiteral("deutsch"), QStringLiteral("de")},
        {QStringLiteral("german"), QStringLiteral("de")},
        {QStringLiteral("italiano"), QStringLiteral("it")},
        {QStringLiteral("italian"), QStringLiteral("it")},
        {QStringLiteral("français"), QStringLiteral("fr")},
        {QStringLiteral("francais"), QStringLiteral("fr")},
        {QStringLiteral("español"), QStringLiteral("es")},
        {QStringLiteral("espanol"), QStringLiteral("es")},
        {QStringLiteral("português"), QStringLiteral("pt")},
        {QStringLiteral("portugues"), QStringLiteral("pt")},
        {QStringLiteral("nederlands"), QStringLiteral("nl")},
        {QStringLiteral("polski"), QStringLiteral("pl")},
        {QStringLiteral("čeština"), QStringLiteral("cs")},
        {QStringLiteral("русский"), QStringLiteral("ru")},
    };
    return locales.value(name.toLower());
}

// A line "; locale = de" (blanks optional); the value is letters and "_" only.
QString localeOfLines(const QString& text) {
    // MultilineOption makes ^ and $ match at every line, so the first matching line anywhere in
    // the text counts; "; Locale = pt_BR" gives "pt_BR".
    static const QRegularExpression line(
        QStringLiteral("^\\s*;\\s*locale\\s*=\\s*([A-Za-z]{2,3}(?:_[A-Za-z]{2,4})?)\\s*$"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = line.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Owning the translator here keeps it alive for as long as QCoreApplication uses it.
std::unique_ptr<QTranslator>& installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

QString languageLocale(const QString& languageFilePath) {
    QFile file(languageFilePath);
    // A file that cannot be opened, or that holds no locale line, falls through to its name.
    if (file.open(QIODevice::ReadOnly)) {
        const QString fromFile = localeOfLines(decodeLanguageBytes(file.readAll()));
        if (!fromFile.isEmpty()) return fromFile;
    }
    // completeBaseName drops only the last suffix, so "Deutsch.lng" gives "Deutsch".
    return localeOfName(QFileInfo(languageFilePath).completeBaseName());
}

QStringList qtTranslationDirs(const QString& programDir) {
    return {QDir(programDir).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString useQtTranslations(const QString& locale, const QStringList& dirs) {
    if (!QCoreApplication::instance()) return {};
    // Removal comes before the English check, so switching from German to English takes the German
    // translator out.
    if (installed()) {
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    // The prefix test also keeps "en_GB" and other English variants in Qt's English.
    if (locale.isEmpty() || locale.startsWith(QLatin1String("en"))) return {};
    const QString file = QStringLiteral("qtbase_") + locale;
    for (const QString& dir : dirs) {
        auto translator = std::make_unique<QTranslator>();
        // A directory without the file moves on to the next one.
        if (!translator->load(file, dir)) continue;
        QCoreApplication::installTranslator(translator.get());
        installed() = std::move(translator);
        // The returned path is the asked name plus ".qm" in the directory that loaded.
        return QDir(dir).filePath(file + QStringLiteral(".qm"));
    }
    return {};
}
