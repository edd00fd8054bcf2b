/*
 * Tests how a language file's locale is found and how Qt's own translations follow the chosen
 * language. languageLocale reads a "; locale = ..." comment line from a .lng file, or else goes by
 * the file name. useQtTranslations loads Qt's base translation for a locale from the folders that
 * qtTranslationDirs lists, and returns the file it used, or an empty string when Qt shows English.
 * cleanup runs after every slot so that one test's translation does not reach the next. The tests
 * that need Qt's German file skip when that file is absent.
 */
#include "support/test_support.h"
#include "texts/qt_translations.h"
#include "workspace/app_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Put in front of one file's content to show that a leading mark does not stop the locale line
// from being found.
const QByteArray Utf8Bom("\xEF\xBB\xBF");

QString shippedLanguage(const QString& name) {
    // Points to the lang folder two levels above the test data folder and appends .lng; cleanPath
    // folds the ".." parts so the compared paths are plain.
    return QDir::cleanPath(QStringLiteral(QS_TEST_DATA "/../../lang/") + name + ".lng");
}

// The caption Qt gives the Cancel button of message boxes and dialog button boxes.
QString qtCancel() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

// The tests that load Qt's German texts depend on qtbase_de.qm being in Qt's own translations
// folder, and they skip when it is not there.
bool haveQtGerman() {
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm");
}

} // namespace

class TestQtTranslations : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this after every test slot, so a locale loaded by one test never changes the
    // Cancel caption seen by the next.
    void cleanup() { useQtTranslations(QString(), {}); }

    void localeOfFile_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("locale");
        // The rows give the rules: a locale line beats the file name. It is found with or without
        // blanks, in any case of "locale", and after a mark and text lines, and its value keeps
        // its own case ("IT"). A name is matched in any case. A "; locale" inside a STR value
        // never counts, and a value such as "../x" gives no locale.
        QTest::newRow("line wins over the name")
            << "Deutsch.lng" << QByteArray("; locale = fr\r\nSTR0 = x\r\n") << "fr";
        QTest::newRow("line without blanks, with region")
            << "Mine.lng" << QByteArray(";locale=pt_BR\nSTR0 = x\n") << "pt_BR";
        QTest::newRow("line after a mark and texts")
            << "Mine.lng" << Utf8Bom + "STR0 = x\r\n ; Locale = IT \r\n"
            << "IT";
        QTest::newRow("by name") << "Italiano.lng" << QByteArray("STR0 = x\n") << "it";
        QTest::newRow("by name, any case") << "DEUTSCH.lng" << QByteArray() << "de";
        QTest::newRow("unknown name, no line") << "Klingon.lng" << QByteArray("STR0 = x") << "";
        QTest::newRow("a STR line never names it")
            << "Klingon.lng" << QByteArray("STR0 = ; locale = de") << "";
        QTest::newRow("malformed value") << "Klingon.lng" << QByteArray("; locale = ../x") << "";
    }
    void localeOfFile() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, locale);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        // The file is written under the row's own name in a fresh temporary folder, so that
        // name-based matching is exercised as well as the content.
        writeTestFile(path, content);
        QCOMPARE(languageLocale(path), locale);
    }

    void missingFileGoesByName() {
        // There is no file to read, so only the name decides the locale.
        QCOMPARE(languageLocale("/no/such/dir/Italiano.lng"), QStringLiteral("it"));
    }

    void shippedFilesNameTheirLocale() {
        QCOMPARE(languageLocale(shippedLanguage("Deutsch")), QStringLiteral("de"));
        QCOMPARE(languageLocale(shippedLanguage("Italiano")), QStringLiteral("it"));
        QCOMPARE(languageLocale(shippedLanguage("English")), QStringLiteral("en"));
    }

    void qtFollowsTheLanguage() {
        if (!haveQtGerman()) QSKIP("qt6-translations-l10n is not installed");
        // The program folder does not exist, so only Qt's own translations folder can supply files
        // here.
        const QStringList dirs = qtTranslationDirs("/no/such/program/dir");
        QVERIFY(!useQtTranslations("de", dirs).isEmpty());
        QCOMPARE(qtCancel(), QStringLiteral("Abbrechen"));
        QVERIFY(!useQtTranslations("it", dirs).isEmpty());
        QCOMPARE(qtCancel(), QStringLiteral("Annulla"));
        // English, or a language Qt has no file for, puts Qt back into English.
        QVERIFY(useQtTranslations("en", dirs).isEmpty());
        QCOMPARE(qtCancel(), QStringLiteral("Cancel"));
        // After English, a German load reports a path ending in qtbase_de.qm. The unknown locale
        // "xx" then gives an empty result and English captions again.
        QVERIFY(useQtTranslations("de", dirs).endsWith("qtbase_de.qm"));
        QVERIFY(useQtTranslations("xx", dirs).isEmpty());
        QCOMPARE(qtCancel(), QStringLiteral("Cancel"));
    }

    void folderBesideTheProgramComesFirst() {
        if (!haveQtGerman()) QSKIP("qt6-translations-l10n is not installed");
        // A shipped "translations" folder beside the program is used before Qt's own: here
        // its German file holds the Italian texts, so the source shows in the result.
        QTemporaryDir program;
        // The copied Italian file takes the German name, so the Italian caption shows that the
        // program-side folder was used first.
        QDir(program.path()).mkpath("translations");
        const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        QVERIFY(
            QFile::copy(qtDir + "/qtbase_it.qm", program.filePath("translations/qtbase_de.qm")));
        const QString used = useQtTranslations("de", qtTranslationDirs(program.path()));
        QCOMPARE(used, program.filePath("translations/qtbase_de.qm"));
        QCOMPARE(qtCancel(), QStringLiteral("Annulla"));
    }

    void loadingALanguageSwitchesQt() {
        if (!haveQtGerman()) QSKIP("qt6-translations-l10n is not installed");
        QTemporaryDir program;
        const QString langDir = program.filePath("LANGUAGE");
        QDir().mkpath(langDir);
        QVERIFY(QFile::copy(shippedLanguage("Deutsch"), langDir + "/Deutsch.lng"));
        // LANGUAGE holds only Deutsch.lng, so loadLanguage finds German, while the later Italiano
        // has no file.
        AppState state;
        state.workspace.programDir = program.path();
        state.workspace.languageDir = langDir;
        state.settings.language = "Deutsch";
        state.loadLanguage();
        QCOMPARE(qtCancel(), QStringLiteral("Abbrechen"));
        // A language whose file has gone becomes English, and so does Qt.
        state.settings.language = "Italiano";
        state.loadLanguage();
        QCOMPARE(state.settings.language, QStringLiteral("English"));
        QCOMPARE(qtCancel(), QStringLiteral("Cancel"));
    }
};

QTEST_GUILESS_MAIN(TestQtTranslations)
#include "test_qt_translations.moc"
