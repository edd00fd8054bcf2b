// The topic file's tokenizers over any bytes: the whole chain (strict scan, libxml2, Qt's
// reader), libxml2 then Qt's reader, and Qt's reader alone hand over the same rows, places,
// option and first node, or fail with the same message.
#include "common/app_error.h"
#include "fuzz_support.h"
#include "topics/topic_file_reader.h"

#include <QStringList>

namespace {

using Tokenizer = TopicFileReader::Tokenizer;

QStringList readWith(const QString& path, Tokenizer tokenizer) {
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
    static const QString path = scratchPath(QStringLiteral("MQTT_Set_Topic.xml"));
    writeInputFile(path, inputBytes(data, size));
    const QStringList qt = readWith(path, Tokenizer::QtOnly);
    if (readWith(path, Tokenizer::StrictThenLibXml2ThenQt) != qt)
        fuzzFailure("the strict scan's chain read the file differently from Qt's reader");
    if (readWith(path, Tokenizer::LibXml2ThenQt) != qt)
        fuzzFailure("libxml2's chain read the file differently from Qt's reader");
    return 0;
}
