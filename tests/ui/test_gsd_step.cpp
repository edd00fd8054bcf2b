// The GSD step's dialogs: the picker, the ".gsd" rule, the overwrite question, and the
// outcomes that tell a cancel from a configuration without parameters.

#include "common/app_error.h"
#include "gsd/gsd_file.h"
#include "support/scripted_dialogs.h"
#include "support/test_support.h"
#include "texts/text_table.h"
#include "ui/main_window/gsd_step.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// tmp is declared before dir, so the temporary directory already exists when dir's initializer
// asks it for a path; the whole tree is removed when the Project is destroyed.
struct Project {
    QTemporaryDir tmp;
    QString dir = tmp.filePath(QStringLiteral("Plant"));
    Project() { QDir().mkpath(dir); }
    QString file(const QString& name) const { return QDir(dir).filePath(name); }
    // Writes the given bytes unchecked, so tests can also plant malformed XML.
    void parGen(const QByteArray& xml) const {
        writeTestFile(file(QStringLiteral("ParGen.xml")), xml);
    }
};

// Loads only the built-in defaults, so every expected message is written in English.
TextTable englishTexts() {
    TextTable texts;
    texts.loadDefaults();
    return texts;
}

} // namespace

class TestGsdStep : public QObject {
    Q_OBJECT

private slots:
    // Without a ParGen.xml the step shows one error and reports NoParameters rather than
    // Cancelled; the picked file is never asked for, and nothing is written.
    void stepWithoutParGen() {
        Project p;
        ScriptedDialogs dialogs;
        dialogs.pickedFiles << p.file(QStringLiteral("out"));
        QCOMPARE(runGsdStep(p.dir, dialogs, englishTexts()).kind, GsdStepOutcome::NoParameters);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, ScriptedDialogs::Kind::Error);
        QCOMPARE(dialogs.shown[0].text,
                 QStringLiteral("Error! Please set the Set Communication Parameter before to "
                                "create the GSD file"));
        QVERIFY(!QFileInfo::exists(p.file(QStringLiteral("out.gsd"))));
    }

    // Malformed XML makes the step throw AppError before any dialog is shown.
    void stepWithDamagedParGen() {
        Project p;
        p.parGen("<Par_Gen><PROFINET_NB_IN>");
        ScriptedDialogs dialogs;
        QVERIFY_THROWS_EXCEPTION(AppError, runGsdStep(p.dir, dialogs, englishTexts()));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // With 100 input and 244 output bytes, the picked name "Plant" gets ".gsd" appended, and the
    // written file must equal the reference file byte for byte.
    void stepWritesTheFile() {
        Project p;
        p.parGen("<Par_Gen><PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>244"
                 "</PROFINET_NB_OUT></Par_Gen>");
        ScriptedDialogs dialogs;
        dialogs.pickedFiles << p.file(QStringLiteral("Plant"));
        const GsdStepOutcome outcome = runGsdStep(p.dir, dialogs, englishTexts());
        QCOMPARE(outcome.kind, GsdStepOutcome::Written);
        QCOMPARE(outcome.path, p.file(QStringLiteral("Plant.gsd")));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, ScriptedDialogs::Kind::SaveFile);
        // The configuration's name is suggested.
        QCOMPARE(dialogs.shown[0].text,
                 QDir(p.dir).filePath(QFileInfo(p.dir).fileName() + QStringLiteral(".gsd")));
        QCOMPARE(dialogs.shown[0].filter, QStringLiteral("Generic Station Description (*.gsd)"));
        QCOMPARE(readTestFile(p.file(QStringLiteral("Plant.gsd"))),
                 readTestFile(QStringLiteral(QS_TEST_DATA "/gsd/in244_out100.gsd")));
    }

    // No picked file is scripted, so the picker returns nothing: the outcome is Cancelled and the
    // configuration directory still holds only ParGen.xml.
    void stepCancelled() {
        Project p;
        p.parGen("<Par_Gen/>");
        ScriptedDialogs dialogs;
        QCOMPARE(runGsdStep(p.dir, dialogs, englishTexts()).kind, GsdStepOutcome::Cancelled);
        QCOMPARE(QDir(p.dir).entryList(QDir::Files), QStringList{"ParGen.xml"});
    }

    void stepOverwriteQuestion_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the file") << false;
        QTest::newRow("Yes replaces it") << true;
    }
    // The picked name keeps its upper-case ".GSD" extension, so no second extension is added, and
    // the overwrite question is asked. Yes writes the file that an empty ParGen.xml gives, which
    // equals gsdFileText(244, 244); No leaves the old bytes and reports Cancelled.
    void stepOverwriteQuestion() {
        QFETCH(bool, yes);
        Project p;
        p.parGen("<Par_Gen/>");
        writeTestFile(p.file(QStringLiteral("Plant.GSD")), "old");
        ScriptedDialogs dialogs;
        dialogs.pickedFiles << p.file(QStringLiteral("Plant.GSD"));
        dialogs.answers << (yes ? UserDialogs::Answer::Yes : UserDialogs::Answer::No);
        QCOMPARE(runGsdStep(p.dir, dialogs, englishTexts()).kind,
                 yes ? GsdStepOutcome::Written : GsdStepOutcome::Cancelled);
        QCOMPARE(dialogs.last(ScriptedDialogs::Kind::YesNo),
                 QStringLiteral("File already exists! Do you want to overwrite the file?"));
        QCOMPARE(readTestFile(p.file(QStringLiteral("Plant.GSD"))),
                 yes ? gsdFileText(244, 244) : QByteArray("old"));
    }

    // The file is read again under the configuration's lock when it is written: a ParGen.xml
    // changed while the picker was open gives the sizes it has then. The lock is not held
    // while the user picks.
    void stepWritesParGenAsItIsAtTheWrite() {
        // The override runs while the step waits for a file name. It records whether the lock file
        // exists at that moment, then rewrites ParGen.xml with 100 input and 244 output bytes
        // before returning the scripted answer.
        struct ChangingDialogs : ScriptedDialogs {
            const Project* project = nullptr;
            bool lockedWhilePicking = true;
            QString pickSaveFile(const QString& title, const QString& startDir,
                                 const QString& filter) override {
                lockedWhilePicking =
                    QFileInfo::exists(project->file(QStringLiteral(".qs40283.lock")));
                project->parGen("<Par_Gen><PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>"
                                "244</PROFINET_NB_OUT></Par_Gen>");
                return ScriptedDialogs::pickSaveFile(title, startDir, filter);
            }
        };
        Project p;
        p.parGen("<Par_Gen/>");
        ChangingDialogs dialogs;
        dialogs.project = &p;
        dialogs.pickedFiles << p.file(QStringLiteral("Plant"));
        // ParGen.xml was empty when the step began, which alone would give the 244/244 file. The
        // written file equals the 100/244 reference, so the step read ParGen.xml again after the
        // picker returned.
        QCOMPARE(runGsdStep(p.dir, dialogs, englishTexts()).kind, GsdStepOutcome::Written);
        QVERIFY(!dialogs.lockedWhilePicking);
        QCOMPARE(readTestFile(p.file(QStringLiteral("Plant.gsd"))),
                 readTestFile(QStringLiteral(QS_TEST_DATA "/gsd/in244_out100.gsd")));
        // The lock file is gone once the step ends.
        QVERIFY(!QFileInfo::exists(p.file(QStringLiteral(".qs40283.lock"))));
    }

    // The picked file lies in a folder that does not exist: writing fails with AppError instead of
    // an outcome.
    void stepCannotWrite() {
        Project p;
        p.parGen("<Par_Gen/>");
        ScriptedDialogs dialogs;
        dialogs.pickedFiles << p.file(QStringLiteral("missing/folder/Plant"));
        QVERIFY_THROWS_EXCEPTION(AppError, runGsdStep(p.dir, dialogs, englishTexts()));
    }
};

// Runs with a QCoreApplication only; the step is driven entirely through ScriptedDialogs.
QTEST_GUILESS_MAIN(TestGsdStep)
#include "test_gsd_step.moc"
