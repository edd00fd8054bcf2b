/*
 * Builds ParGen.xml contents as text: the elements go inside one Par_Gen root, and parGen escapes
 * each value but not the names.
 */
#include "support/par_gen_files.h"

QByteArray parGenWith(const QByteArray& elements) {
    return "<Par_Gen>" + elements + "</Par_Gen>";
}

QByteArray parGenWith(const QString& elements) {
    return parGenWith(elements.toUtf8());
}

QByteArray parGen(const QList<std::pair<QString, QString>>& elements) {
    QString xml;
    for (const auto& [name, value] : elements)
        xml += QStringLiteral("<%1>%2</%1>").arg(name, value.toHtmlEscaped());
    return parGenWith(xml);
}
