// Files an integrator may hand the program: hand-edited, copied, half-transferred. Every
// reader answers each of them with its documented fallback or a clear AppError naming the
// file; no writer damages the file it replaces.
#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/xml_read.h"
#include "images/image_compiler.h"
#include "params/comm_params_file.h"
#include "support/read_only_directory.h"
#include "support/test_support.h"
#include "texts/text_table.h"
#include "topics/topic_file.h"
#include "topics/topic_table.h"
#include "workspace/app_settings.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/stat.h>

namespace {

// What stands where a reader expects its file.
enum class Shape {
    Bytes,        // a file holding the row's bytes
    Directory,    // a directory of that name
    DanglingLink, // a link to a file that has vanished: the file is gone by the time it is read
    Pipe,         // a named pipe, which nobody writes: reading it would wait for ever
    Oversized,    // a file one byte larger than the 16 MiB any user file may have
};

// The answer a reader must give.
enum class Answer {
    Defaults,  // as if there were no file
    Fallbacks, // every value its element's fallback: as if the root were empty
    Loads,     // read without error (content not checked here)
    Error,     // AppError naming the file; image files of an earlier run stay as they were
};

// The readers of files a user may hand over. The compile run appears twice: once with the
// hostile ParGen.xml, once with the hostile MQTT_Set_Topic.xml (the other file absent).
enum Reader { Settings, Params, Topics, CompileParGen, CompileTopics, ReaderCount };

const char* const ReaderNames[ReaderCount] = {"ReadSettingsFile", "LoadCommParams",
                                              "LoadTopicTable", "CompileImages (ParGen.xml)",
                                              "CompileImages (MQTT_Set_Topic.xml)"};

QByteArray deepNesting(int levels) {
    QByteArray bytes;
    bytes.reserve(levels * 7);
    for (int i = 0; i < levels; ++i)
        bytes += "<a>";
    for (int i = 0; i < levels; ++i)
        bytes += "</a>";
    return bytes;
}

QByteArray billionLaughs() {
    QByteArray doc = "<!DOCTYPE Par_Gen [<!ENTITY l0 \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        doc += "<!ENTITY l" + QByteArray::number(i) + " \"";
        for (int k = 0; k < 10; ++k)
            doc += "&l" + QByteArray::number(i - 1) + ";";
        doc += "\">";
    }
    return doc + "]><Par_Gen><MQTT_Server_URL>&l9;</MQTT_Server_URL></Par_Gen>";
}

const QByteArray EmptyLists = "<MQTT_Publish/><MQTT_Subscribe/>";

void makePipe(const QString& path) {
    QVERIFY2(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0, "mkfifo failed");
}

void makeOversized(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Sparse: the size is what counts, the file is refused before a byte is read.
    QVERIFY(file.resize(MaxUserFileBytes + 1));
}

void place(Shape shape, const QString& path, const QByteArray& bytes) {
    switch (shape) {
    case Shape::Bytes:
        writeTestFile(path, bytes);
        break;
    case Shape::Directory:
        QVERIFY(QDir().mkpath(path));
        break;
    case Shape::DanglingLink: {
        const QString gone = path + QStringLiteral(".gone");
        writeTestFile(gone, "<Par_Gen/>");
        QVERIFY(QFile::link(gone, path));
        QVERIFY(QFile::remove(gone));
        break;
    }
    case Shape::Pipe:
        makePipe(path);
        break;
    case Shape::Oversized:
        makeOversized(path);
        break;
    }
}

// Compiles the configuration in dir and, when that succeeds, writes its image files.
// Returns the AppError's message, or nothing on success (the images in bank1/bank2).
std::optional<QString> compileRun(const QString& dir, QByteArray* bank1 = nullptr,
                                  QByteArray* bank2 = nullptr) {
    ImageCompiler compiler;
    try {
        compiler.compileImages(dir);
        compiler.writeImageFiles();
    } catch (const AppError& e) {
        return e.message();
    }
    if (bank1) *bank1 = compiler.paramImageBytes();
    if (bank2) *bank2 = compiler.mqttImageBytes();
    return std::nullopt;
}

// The images of a configuration holding only this ParGen.xml and this topic file (an
// empty QByteArray: no such file).
std::pair<QByteArray, QByteArray> imagesOf(const QByteArray& parGen, const QByteArray& topics) {
    QTemporaryDir dir;
    const ConfigurationFiles files = ConfigurationFiles::of(dir.path());
    QDir().mkpath(files.binDir);
    if (!parGen.isNull()) writeTestFile(files.parGen, parGen);
    if (!topics.isNull()) writeTestFile(files.mqttSetTopic, topics);
    QByteArray bank1, bank2;
    const auto error = compileRun(dir.path(), &bank1, &bank2);
    if (error) qWarning("reference compile failed: %s", qPrintable(*error));
    return {bank1, bank2};
}

} // namespace

Q_DECLARE_METATYPE(Shape)
Q_DECLARE_METATYPE(Answer)

class TestHostileFiles : public QObject {
    Q_OBJECT

private slots:
    // ---- The XML readers and the compile run ----

    void xmlReaders_data() {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<QByteArray>("content");
        // One answer per Reader, in the order of the enum.
        QTest::addColumn<QList<Answer>>("answers");

        using A = Answer;
        const auto row = [](const char* name, Shape shape, const QByteArray& content,
                            QList<Answer> answers) {
            QTest::newRow(name) << shape << content << answers;
        };
        //                                                          Settings     Params Topics
        //                                                          ParGen        Topic file
        row("not well-formed", Shape::Bytes, "<Par_Gen><MQTT_Server_URL>x</Par_Gen>",
            {A::Defaults, A::Error, A::Error, A::Error, A::Error});
        row("empty file", Shape::Bytes, "", {A::Defaults, A::Error, A::Error, A::Error, A::Error});
        row("only a byte-order mark", Shape::Bytes, "\xEF\xBB\xBF",
            {A::Defaults, A::Error, A::Error, A::Error, A::Error});
        row("root of another name", Shape::Bytes, "<Other><x/></Other>",
            {A::Defaults, A::Fallbacks, A::Error, A::Fallbacks, A::Error});
        row("declaration before the root", Shape::Bytes,
            "<?xml version=\"1.0\"?><Par_Gen>" + EmptyLists + "</Par_Gen>",
            {A::Defaults, A::Fallbacks, A::Error, A::Fallbacks, A::Error});
        row("entity expansion (billion laughs)", Shape::Bytes, billionLaughs(),
            {A::Defaults, A::Error, A::Error, A::Error, A::Error});
        row("100000 nested elements", Shape::Bytes, deepNesting(100000),
            {A::Defaults, A::Error, A::Error, A::Error, A::Error});
        row("256 nested elements", Shape::Bytes, deepNesting(256),
            {A::Defaults, A::Fallbacks, A::Error, A::Fallbacks, A::Error});
        row("attribute of 10 MB on the root", Shape::Bytes,
            "<Root a=\"" + QByteArray(10'000'000, 'x') + "\">" + EmptyLists + "</Root>",
            {A::Defaults, A::Fallbacks, A::Defaults, A::Fallbacks, A::Defaults});
        row("topic of 10 MB", Shape::Bytes,
            "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"" + QByteArray(10'000'000, 't') +
                "\" Retained=\"N\" QoS=\"0\" Mnemonic=\"m\"/></MQTT_Publish><MQTT_Subscribe/>"
                "</MQTT_Set_Topic>",
            {A::Defaults, A::Fallbacks, A::Loads, A::Fallbacks, A::Error});
        row("invalid UTF-8", Shape::Bytes,
            "<Par_Gen><Eth_Conn_Device_Name>\xC3\x28</Eth_Conn_Device_Name>" + EmptyLists +
                "</Par_Gen>",
            {A::Defaults, A::Error, A::Error, A::Error, A::Error});
        row("NUL byte", Shape::Bytes,
            QByteArray("<Par_Gen><Eth_Conn_Device_Name>a") + '\0' + "b</Eth_Conn_Device_Name>" +
                EmptyLists + "</Par_Gen>",
            {A::Defaults, A::Error, A::Error, A::Error, A::Error});
        row("encoding that hides the markup (UTF-7)", Shape::Bytes,
            "<?xml version=\"1.0\" encoding=\"UTF-7\"?>+ADw-Par_Gen/+AD4-",
            {A::Defaults, A::Error, A::Error, A::Error, A::Error});
        row("directory", Shape::Directory, {},
            {A::Defaults, A::Error, A::Error, A::Error, A::Error});
        // A configuration file is opened without following a link: a dangling one is an error
        // naming it, never "no file" (the program's own settings file aside).
        row("vanished before the read", Shape::DanglingLink, {},
            {A::Defaults, A::Error, A::Error, A::Error, A::Error});
        row("named pipe", Shape::Pipe, {}, {A::Defaults, A::Error, A::Error, A::Error, A::Error});
        row("larger than 16 MiB", Shape::Oversized, {},
            {A::Defaults, A::Error, A::Error, A::Error, A::Error});
    }

    void xmlReaders() {
        QFETCH(Shape, shape);
        QFETCH(QByteArray, content);
        QFETCH(QList<Answer>, answers);
        QCOMPARE(answers.size(), int(ReaderCount));

        for (int reader = 0; reader < ReaderCount; ++reader) {
            const Answer answer = answers[reader];
            QTemporaryDir dir;
            const ConfigurationFiles files = ConfigurationFiles::of(dir.path());
            QDir().mkpath(files.binDir);
            QString path;
            switch (reader) {
            case Settings:
                path = QDir(dir.path()).filePath(QStringLiteral("Mendrel.xml"));
                break;
            case Params:
            case CompileParGen:
                path = files.parGen;
                break;
            default:
                path = files.mqttSetTopic;
                break;
            }
            place(shape, path, content);
            const QByteArray context = QByteArray(ReaderNames[reader]);

            std::optional<QString> error;
            switch (reader) {
            case Settings: {
                // A bad settings file never stops the start: every value its default.
                QCOMPARE(readSettingsFile(path), AppSettings());
                continue;
            }
            case Params:
                try {
                    const CommParams params = loadCommParams(path);
                    QVERIFY2(answer != Answer::Error, context + " gave values");
                    if (answer == Answer::Defaults) QVERIFY2(params == CommParams(), context);
                    if (answer == Answer::Fallbacks) QVERIFY2(params == emptyRootParams(), context);
                } catch (const AppError& e) {
                    error = e.message();
                }
                break;
            case Topics:
                try {
                    const TopicTable table = readTopicFile(path).table;
                    QVERIFY2(answer != Answer::Error, context + " gave a table");
                    if (answer == Answer::Defaults) QVERIFY2(table == TopicTable(), context);
                } catch (const AppError& e) {
                    error = e.message();
                }
                break;
            default: {
                // The image files of an earlier run, which a failed run must leave whole.
                writeTestFile(files.bank1, "earlier bank1");
                writeTestFile(files.bank2, "earlier bank2");
                QByteArray bank1, bank2;
                error = compileRun(dir.path(), &bank1, &bank2);
                if (error) {
                    QCOMPARE(readTestFile(files.bank1), QByteArray("earlier bank1"));
                    QCOMPARE(readTestFile(files.bank2), QByteArray("earlier bank2"));
                } else {
                    QVERIFY2(answer != Answer::Error, context + " wrote images");
                    QCOMPARE(readTestFile(files.bank1), bank1);
                    QCOMPARE(readTestFile(files.bank2), bank2);
                    if (answer == Answer::Defaults)
                        QVERIFY2(std::pair(bank1, bank2) == imagesOf({}, {}), context);
                    // Only ParGen.xml has fallbacks that differ from having no file.
                    if (answer == Answer::Fallbacks)
                        QVERIFY2(std::pair(bank1, bank2) == imagesOf("<Par_Gen/>", {}), context);
                }
                break;
            }
            }
            if (answer == Answer::Error) {
                QVERIFY2(error.has_value(), context + " gave no error");
                // The message names the file (the image-size refusal names the image).
                const bool namesFile = error->contains(QDir::toNativeSeparators(path)) ||
                                       error->contains(QStringLiteral("MQTT image"));
                QVERIFY2(namesFile, qPrintable(context + ": " + error->toUtf8()));
            } else {
                QVERIFY2(!error, qPrintable(context + ": " + error.value_or(QString()).toUtf8()));
            }
        }
    }

    // A file that disappears between the existence test and the read: the read itself
    // reports it, naming the file.
    void fileVanishesBeforeTheRead() {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("ParGen.xml"));
        writeTestFile(path, "<Par_Gen/>");
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(QFile::remove(path));
        try {
            parseXmlFile(path);
            QFAIL("a vanished file was parsed");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("cannot be read")),
                     qPrintable(e.message()));
        }
    }

    // The size bound is checked before any byte is parsed, and says so.
    void oversizedFileIsRefusedBeforeParsing() {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("MQTT_Set_Topic.xml"));
        makeOversized(path);
        try {
            readTopicFile(path);
            QFAIL("a file over 16 MiB was read");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("too large")), qPrintable(e.message()));
        }
        // Exactly 16 MiB is still read (and here found not well-formed: it is all zeros).
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(MaxUserFileBytes));
        file.close();
        try {
            readTopicFile(path);
            QFAIL("16 MiB of zeros parsed");
        } catch (const AppError& e) {
            QVERIFY2(!e.message().contains(QStringLiteral("too large")), qPrintable(e.message()));
        }
    }

    // Nesting and attribute counts up to the bounds parse; one more is refused with the
    // place it was found.
    void xmlShapeBounds_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("refusal"); // empty: parses

        QByteArray attributes256 = "<r";
        for (int i = 0; i < 256; ++i)
            attributes256 += " a" + QByteArray::number(i) + "=\"=\"";
        const QByteArray attributes257 = attributes256 + " z='1'/>";
        attributes256 += "/>";

        QTest::newRow("256 levels") << deepNesting(256) << QString();
        QTest::newRow("257 levels") << deepNesting(257)
                                    << QStringLiteral("line 1, column 769: elements are nested "
                                                      "more than 256 levels deep");
        QTest::newRow("257 levels over lines")
            << QByteArray("<r>\n") + deepNesting(256) + "</r>"
            << QStringLiteral("line 2, column 766: elements are nested");
        QTest::newRow("257 levels after a non-ASCII value")
            << "<r a=\"\xc3\xa9\">" + deepNesting(256) + "</r>"
            << QStringLiteral("line 1, column 775: elements are nested");
        QTest::newRow("many empty elements side by side")
            << "<r>" + QByteArray(4000, ' ').replace(" ", "<a/>") + "</r>" << QString();
        QTest::newRow("markup inside comments, CDATA and values")
            << QByteArray("<r a='>>>' b=\"/>\"><!-- <a><a><a> --><![CDATA[<a><a>]]><?pi <a>?>") +
                   deepNesting(255) + "</r>"
            << QString();
        QTest::newRow("256 attributes") << attributes256 << QString();
        QTest::newRow("257 attributes")
            << attributes257 << QStringLiteral("column 1: an element has more than 256 attributes");
        QTest::newRow("document type declaration")
            << QByteArray("<!DOCTYPE r><r/>") << QStringLiteral("document type declaration");
        QTest::newRow("Latin-1 declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>")
            << QString();
        QTest::newRow("EBCDIC declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"IBM037\"?>\x4C\x99\x61\x6E")
            << QStringLiteral("declares the encoding \"IBM037\"");
    }

    void xmlShapeBounds() {
        QFETCH(QByteArray, content);
        QFETCH(QString, refusal);
        try {
            parseXmlBytes(content, QStringLiteral("f.xml"));
            QVERIFY2(refusal.isEmpty(), "parsed");
        } catch (const AppError& e) {
            QVERIFY2(!refusal.isEmpty(), qPrintable(e.message()));
            QVERIFY2(e.message().contains(refusal), qPrintable(e.message()));
        }
    }

    void utf16DocumentsAreWalkedInTheirOwnUnits_data() {
        QTest::addColumn<int>("encodingNumber"); // a QStringConverter::Encoding
        QTest::addColumn<bool>("withMark");
        QTest::newRow("UTF-16LE with mark") << int(QStringConverter::Utf16LE) << true;
        QTest::newRow("UTF-16BE without mark") << int(QStringConverter::Utf16BE) << false;
        QTest::newRow("UTF-32LE with mark") << int(QStringConverter::Utf32LE) << true;
    }

    void utf16DocumentsAreWalkedInTheirOwnUnits() {
        QFETCH(int, encodingNumber);
        QFETCH(bool, withMark);
        const auto encoding = QStringConverter::Encoding(encodingNumber);
        QStringEncoder encoder(encoding, withMark ? QStringConverter::Flag::WriteBom
                                                  : QStringConverter::Flag::Default);
        const QByteArray fine = encoder.encode(QString::fromLatin1(deepNesting(256)));
        QVERIFY(!parseXmlBytes(fine, QStringLiteral("f.xml")).isNull());
        QStringEncoder again(encoding, withMark ? QStringConverter::Flag::WriteBom
                                                : QStringConverter::Flag::Default);
        const QByteArray deep = again.encode(QString::fromLatin1(deepNesting(100000)));
        QVERIFY_THROWS_EXCEPTION(AppError, parseXmlBytes(deep, QStringLiteral("f.xml")));
    }

    // ---- The language file loader: it never fails, a bad file leaves the texts ----

    void languageFile_data() {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text12"); // entry 12 afterwards; its default is "Information"

        const QString unchanged = QStringLiteral("Information");
        QTest::newRow("empty file") << Shape::Bytes << QByteArray() << unchanged;
        QTest::newRow("only a byte-order mark")
            << Shape::Bytes << QByteArray("\xEF\xBB\xBF") << unchanged;
        QTest::newRow("only a UTF-16 mark") << Shape::Bytes << QByteArray("\xFF\xFE") << unchanged;
        QTest::newRow("odd UTF-16 byte count")
            << Shape::Bytes << QByteArray("\xFF\xFES\0T\0R\0001\0002\0 \0=\0 \0x\0y", 21)
            << QStringLiteral("x\uFFFD");
        QTest::newRow("NUL byte ends the text")
            << Shape::Bytes << QByteArray("STR12 = a\0\nSTR12 = b\n", 21) << QStringLiteral("a");
        QTest::newRow("invalid UTF-8 after the mark")
            << Shape::Bytes << QByteArray("\xEF\xBB\xBFSTR12 = \xC3\x28!")
            << QStringLiteral("\uFFFD(!");
        QTest::newRow("index beyond every integer")
            << Shape::Bytes << QByteArray("STR99999999999999999999 = x\nSTR-2147483648 = y")
            << unchanged;
        QTest::newRow("line of 10 MB")
            << Shape::Bytes << "STR12 = " + QByteArray(10'000'000, 'x').replace(0, 1, "y") + "\n"
            << QStringLiteral("y") + QString(9'999'999, u'x');
        QTest::newRow("directory") << Shape::Directory << QByteArray() << unchanged;
        QTest::newRow("vanished before the read")
            << Shape::DanglingLink << QByteArray() << unchanged;
        QTest::newRow("named pipe") << Shape::Pipe << QByteArray() << unchanged;
        QTest::newRow("larger than 16 MiB") << Shape::Oversized << QByteArray() << unchanged;
    }

    void languageFile() {
        QFETCH(Shape, shape);
        QFETCH(QByteArray, content);
        QFETCH(QString, text12);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Deutsch.lng"));
        place(shape, path, content);

        TextTable table;
        table.loadDefaults();
        loadLanguageFile(table, path);
        QCOMPARE(table.size(), TextTable::Size);
        QCOMPARE(table.text(12), text12);
        for (int i = 0; i < TextTable::Size; ++i)
            if (i != 12) QCOMPARE(table.text(i), TextTable::englishDefaults().at(i));

        // Chosen as the language, the same file leaves the language as it is named: the
        // file exists (or, vanished, English is taken instead).
        QString language = QStringLiteral("Deutsch");
        loadLanguage(table, dir.path(), language);
        QCOMPARE(table.text(12), text12);
        QCOMPARE(language, shape == Shape::DanglingLink ? QStringLiteral("English")
                                                        : QStringLiteral("Deutsch"));
    }

    // ---- Findings of the fuzz targets ----

    // fuzz_settings: a value of blanks, read from a CDATA section, came back empty after
    // saveSettings (the reader drops a text of blanks only).
    void settingsOfBlanksSurviveASave() {
        const QString fixture = QStringLiteral(QS_TEST_DATA "/hostile/settings-blank-language.xml");
        const AppSettings read = readSettingsFile(fixture);
        QCOMPARE(read.language, QStringLiteral(" "));

        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Mendrel.xml"));
        AppSettings settings = read;
        settings.activeConfiguration = QStringLiteral("\t \n");
        saveSettings(path, settings);
        QCOMPARE(readSettingsFile(path), settings);
    }

    // ---- Writers facing a read-only configuration directory ----

    void writersInReadOnlyDirectory_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<std::function<void(const QString&)>>("write");

        QTest::newRow("SaveCommParams")
            << QStringLiteral("ParGen.xml")
            << std::function<void(const QString&)>([](const QString& dir) {
                   CommParams params;
                   params.setValue(QStringLiteral("MQTT_Server_URL"), QStringLiteral("new"));
                   saveCommParams(QDir(dir).filePath(QStringLiteral("ParGen.xml")), params);
               });
        QTest::newRow("SaveTopicTable")
            << QStringLiteral("MQTT_Set_Topic.xml")
            << std::function<void(const QString&)>([](const QString& dir) {
                   TopicTable table;
                   table.allowLineBreaks = true;
                   saveTopicTable(table, QDir(dir).filePath(QStringLiteral("MQTT_Set_Topic.xml")));
               });
        QTest::newRow("Save_Setting")
            << QStringLiteral("Mendrel.xml")
            << std::function<void(const QString&)>([](const QString& dir) {
                   AppSettings settings;
                   settings.language = QStringLiteral("Deutsch");
                   saveSettings(QDir(dir).filePath(QStringLiteral("Mendrel.xml")), settings);
               });
        QTest::newRow("WriteImageFiles")
            << QStringLiteral("bin/bank1.bin")
            << std::function<void(const QString&)>([](const QString& dir) {
                   ImageCompiler compiler;
                   compiler.compileImages(dir);
                   compiler.writeImageFiles();
               });
    }

    void writersInReadOnlyDirectory() {
        QFETCH(QString, file);
        QFETCH(std::function<void(const QString&)>, write);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(file);
        const QString folder = QFileInfo(path).absolutePath();
        const QByteArray previous = "previous content, which must stay whole";
        writeTestFile(path, previous);
        const QString bank2 = QDir(dir.path()).filePath(QStringLiteral("bin/bank2.bin"));
        writeTestFile(bank2, previous);

        ReadOnlyDirectory readOnly(folder);
        if (!readOnly.effective())
            QSKIP("cannot make a directory read-only here (no permissions and no chattr +i)");
        try {
            write(dir.path());
            QFAIL("writing into a read-only directory succeeded");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(QFileInfo(path).fileName()), qPrintable(e.message()));
        }
        QCOMPARE(readTestFile(path), previous);
        QCOMPARE(readTestFile(bank2), previous);
        // No temporary file left behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(),
                 file.startsWith(QLatin1String("bin")) ? 2 : 1);
    }

    // The file to replace is a directory: an AppError naming it, and the directory whole.
    void writersOntoADirectory_data() { writersInReadOnlyDirectory_data(); }

    void writersOntoADirectory() {
        QFETCH(QString, file);
        QFETCH(std::function<void(const QString&)>, write);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(file);
        const QString inside = QDir(path).filePath(QStringLiteral("keep"));
        writeTestFile(inside, "kept");
        try {
            write(dir.path());
            QFAIL("writing over a directory succeeded");
        } catch (const AppError& e) {
            QVERIFY2(e.message().contains(QFileInfo(path).fileName()), qPrintable(e.message()));
        }
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(readTestFile(inside), QByteArray("kept"));
    }

private:
    static CommParams emptyRootParams() {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("ParGen.xml"));
        writeTestFile(path, "<Par_Gen/>");
        return loadCommParams(path);
    }
};

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "test_hostile_files.moc"
