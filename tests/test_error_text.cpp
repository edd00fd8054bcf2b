/*
 * Tests that errorText rewords an AppError in the language of a TextTable when the error carries a
 * table entry, and that it leaves other errors unchanged. It also tests that withArguments fills
 * %n markers in a single pass. Each error test first makes the core throw: a second lock on a held
 * configuration, a folder read as a file, or XML that checkXmlShape refuses. It then compares the
 * English message the core built with the same error worded from the shipped German language file.
 * A further check renames the path with withPathShownAs and rewords the error again.
 */
#include "common/app_error.h"
#include "common/file_read.h"
#include "common/xml_shape.h"
#include "support/test_support.h"
#include "texts/error_text.h"
#include "texts/text_table.h"
#include "workspace/configuration_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

// An error that carries its entry of the text table is worded where it is shown, in the
// user's language; the core's own wording stays English.
class TestErrorText : public QObject {
    Q_OBJECT
private slots:
    // The third row shows the single pass: text inserted by an argument is not scanned again, so
    // "x%2" stays as written instead of becoming "xy". The last row shows that a marker with no
    // matching argument (%3 with one argument) and a percent sign not followed by a digit are both
    // left untouched.
    void argumentsAreReplacedInOnePass_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("in order") << "%1: %2" << QStringList{"a", "b"} << "a: b";
        QTest::newRow("out of order") << "%2 before %1" << QStringList{"a", "b"} << "b before a";
        QTest::newRow("an argument's own %1 stays")
            << "%1 and %2" << QStringList{"x%2", "y"} << "x%2 and y";
        QTest::newRow("no such argument, a lone % and a % at the end")
            << "%3 is 100% %" << QStringList{"a"} << "%3 is 100% %";
    }
    void argumentsAreReplacedInOnePass() {
        QFETCH(QString, text);
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(withArguments(text, arguments), expected);
    }

    // The lock held by another program: the kind, the English message as it always read, and
    // the same error in German from the shipped language file.
    void aHeldLockIsWordedInTheUsersLanguage() {
        // The temporary directory is removed when the test ends. The holder takes the lock first
        // with tryLock(0), which does not wait, so the ConfigurationLock built next in the same
        // process finds the lock already held.
        QTemporaryDir dir;
        QLockFile holder(dir.filePath(QStringLiteral(".qs40283.lock")));
        QVERIFY(holder.tryLock(0));
        try {
            // The constructor must throw AppError after waiting at most about 50 ms; reaching
            // QFAIL means it took a lock that was already held.
            ConfigurationLock lock(dir.path(), std::chrono::milliseconds(50));
            QFAIL("the lock was taken twice");
        } catch (const AppError& error) {
            // The holder is this test process, so the message must name our own process id.
            const QString pid = QString::number(QCoreApplication::applicationPid());
            QCOMPARE(error.kind(), AppError::Kind::ConfigurationLocked);
            // Only the start, the process segment and the end are compared; the text between them
            // is left unchecked.
            QVERIFY2(error.message().startsWith(
                         QDir::toNativeSeparators(dir.path()) +
                         QStringLiteral(": the configuration is being changed by another "
                                        "program (")),
                     qPrintable(error.message()));
            QVERIFY(error.message().contains(QStringLiteral(", process ") + pid + " on "));
            QVERIFY(error.message().endsWith(
                QStringLiteral("; try again when it has finished (if no such program runs, "
                               "delete %1)")
                    .arg(QDir::toNativeSeparators(dir.filePath(".qs40283.lock")))));
            // The defaults alone must give back exactly the message the core built, so the default
            // English entry and the thrown English text have to match word for word.
            TextTable english;
            english.loadDefaults();
            QCOMPARE(errorText(error, english), error.message());
            TextTable german;
            german.loadDefaults();
            // The path climbs from QS_TEST_DATA to the shipped language file, which is loaded over
            // the defaults and replaces the entries it translates.
            loadLanguageFile(german, QStringLiteral(QS_TEST_DATA "/../../lang/Deutsch.lng"));
            const QString worded = errorText(error, german);
            QVERIFY2(worded.startsWith(QDir::toNativeSeparators(dir.path()) +
                                       QStringLiteral(": die Konfiguration wird von einem "
                                                      "anderen Programm geändert (")),
                     qPrintable(worded));
            QVERIFY(worded.contains(QStringLiteral(", Prozess ") + pid + " auf "));
        }
    }

    // Faults of the core's own reading: the English message as it always read, the German
    // wording from the shipped language file, the file and position kept apart from the text.
    void coreFaultsAreWordedWhereShown_data() {
        // fault chooses the branch of the switch below: 0 reads a folder as a file, 1 passes a
        // document type declaration, and any other value declares an encoding the program does not
        // read.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("a folder read as a file") << 0 << "%1: is a directory, not a file"
                                                 << "%1: ist ein Ordner, keine Datei";
        QTest::newRow("a document type declaration on line 2")
            << 1
            << "%1, line 2, column 1: holds a document type declaration (<!DOCTYPE ...>), which "
               "the program does not accept"
            << "%1, Zeile 2, Spalte 1: enthält eine Dokumenttyp-Deklaration (<!DOCTYPE ...>), "
               "die das Programm nicht annimmt";
        QTest::newRow("an encoding the program does not read")
            << 2
            << "%1, line 1, column 1: declares the encoding \"UTF-7\", which the program does "
               "not read (save the file as UTF-8)"
            << "%1, Zeile 1, Spalte 1: gibt die Kodierung \"UTF-7\" an, die das Programm nicht "
               "liest (speichern Sie die Datei als UTF-8)";
    }
    void coreFaultsAreWordedWhereShown() {
        QFETCH(int, fault);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // Only case 0 creates anything at path; cases 1 and 2 pass the XML text directly, together
        // with path as its name.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
        const QString shown = QDir::toNativeSeparators(path);
        try {
            switch (fault) {
            case 0:
                // mkdir makes a folder called ParGen.xml, so readWholeFile meets a directory where
                // it expects a file.
                QVERIFY(QDir().mkdir(path));
                readWholeFile(path);
                break;
            case 1:
                checkXmlShape("<?xml version=\"1.0\"?>\n<!DOCTYPE x><Par_Gen/>", path);
                break;
            default:
                checkXmlShape("<?xml version=\"1.0\" encoding=\"UTF-7\"?><Par_Gen/>", path);
                break;
            }
            QFAIL("no error");
        } catch (const AppError& error) {
            // A non-negative textIndex means the error carries a table entry, which errorText
            // needs in order to reword it.
            QVERIFY(error.textIndex() >= 0);
            // %1 in the expected text is filled with the path in native separators, the form the
            // message uses.
            QCOMPARE(error.message(), english.arg(shown));
            TextTable germanTable;
            germanTable.loadDefaults();
            loadLanguageFile(germanTable, QStringLiteral(QS_TEST_DATA "/../../lang/Deutsch.lng"));
            QCOMPARE(errorText(error, germanTable), german.arg(shown));
            // Named as the user knows the file, still worded where shown.
            const AppError moved = error.withPathShownAs(shown, QStringLiteral("Plant"));
            // After withPathShownAs, "Plant" replaces the path both in the English message and in
            // the German rewording.
            QCOMPARE(moved.message(), english.arg(QStringLiteral("Plant")));
            QCOMPARE(errorText(moved, germanTable), german.arg(QStringLiteral("Plant")));
        }
    }

    // An error without an entry is shown as thrown, whatever the language.
    void anErrorWithoutAnEntryIsShownAsThrown() {
        TextTable german;
        german.loadDefaults();
        // Entry 0 is changed, so the comparison below would show a difference if errorText took
        // this error's wording from the table.
        german.setText(0, QStringLiteral("Anfang"));
        // An error built from a plain string carries no entry, so its textIndex is -1.
        const AppError error(QStringLiteral("x.xml: not well-formed"));
        QCOMPARE(error.textIndex(), -1);
        QCOMPARE(errorText(error, german), QStringLiteral("x.xml: not well-formed"));
    }
};

QTEST_GUILESS_MAIN(TestErrorText)
#include "test_error_text.moc"
