// The topic file's tokenizers over any bytes: the strict scan's chain hands over the same
// rows, places, option and first node as libxml2 alone, or fails with the same message. And
// a document written in UTF-8 and the same document in UTF-16 (with a byte-order mark) come
// out alike, message, line and column included: the UTF-16 file goes through libxml2's
// converter first, the UTF-8 file does not.
#include "common/app_error.h"
#include "fuzz_support.h"
#include "topics/topic_file_reader.h"

#include <QStringEncoder>
#include <QStringList>

namespace {

using Tokenizer = TopicFileReader::Tokenizer;

QStringList readFile(const QString& path, Tokenizer tokenizer = Tokenizer::StrictThenLibXml2) {
    QStringList out;
    try {
        const TopicFileReader file(
            path,
            [&](const QString& list, const TopicFileRow& row) {
                QString line = QStringLiteral("%1 %2 %3 at %4:%5")
                                   .arg(list)
                                   .arg(row.number())
                                   .arg(row.element())
                                   .arg(row.line())
                                   .arg(row.column());
                for (const TopicFileAttribute& a : row.attributes())
                    line += QStringLiteral(" %1=[%2]").arg(a.qualifiedName(), a.value());
                out << line;
            },
            tokenizer);
        out << QStringLiteral("first %1 %2").arg(int(file.firstNode())).arg(file.firstNodeName())
            << QStringLiteral("lists %1 %2")
                   .arg(file.hasList(TopicFileReader::PublishList))
                   .arg(file.hasList(TopicFileReader::SubscribeList))
            << (file.allowCrLfText() ? QStringLiteral("option [%1]").arg(*file.allowCrLfText())
                                     : QStringLiteral("no option"));
    } catch (const AppError& e) {
        out << QStringLiteral("error ") + e.message();
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString utf8Path = scratchPath(QStringLiteral("MQTT_Set_Topic.xml"));
    static const QString utf16Path = scratchPath(QStringLiteral("MQTT_Set_Topic-utf16.xml"));
    const QByteArray bytes = inputBytes(data, size);
    writeInputFile(utf8Path, bytes);
    const QStringList utf8 = readFile(utf8Path);
    if (readFile(utf8Path, Tokenizer::LibXml2Only) != utf8)
        fuzzFailure("the strict scan's chain read the file differently from libxml2 alone");
    // Only a document that is the same in both: valid UTF-8 from the first byte, no
    // byte-order mark or encoding of its own, no NUL (which the encoding's guess would see).
    if (!QUtf8StringView(bytes).isValidUtf8() || bytes.startsWith("\xEF\xBB\xBF") ||
        bytes.contains("encoding") || bytes.contains('\0'))
        return 0;
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    writeInputFile(utf16Path, encoder.encode(QString::fromUtf8(bytes)));
    QStringList utf16 = readFile(utf16Path);
    utf16.replaceInStrings(utf16Path, utf8Path);
    if (utf16 != utf8)
        fuzzFailure("the same document read differently in UTF-8 and UTF-16",
                    utf8.join(u'\n') + QStringLiteral("\n---\n") + utf16.join(u'\n'));
    return 0;
}
