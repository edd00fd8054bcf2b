#include "common/file_names.h"

bool isBareFileName(const QString& name) {
    if (name.trimmed().isEmpty()) return false; // empty or only blanks
    // Windows drops a trailing blank or dot: the folder made would not carry the name.
    if (name.back().isSpace() || name.back() == QLatin1Char('.')) return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

namespace {

bool isWindowsDeviceName(const QString& name) {
    // Windows takes "NUL.txt" and "nul .tar.gz" for the device too: only the part before the
    // first dot counts, without trailing blanks.
    QString base = name.section(QLatin1Char('.'), 0, 0);
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    base = base.toUpper();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"})
        if (base == QLatin1String(device)) return true;
    if (base.size() != 4) return false;
    const QStringView port = QStringView(base).left(3);
    if (port != QLatin1String("COM") && port != QLatin1String("LPT")) return false;
    const QChar digit = base.at(3);
    return (digit >= QLatin1Char('0') && digit <= QLatin1Char('9')) || digit == QChar(0x00B9) ||
           digit == QChar(0x00B2) || digit == QChar(0x00B3);
}

} // namespace

bool isRefusedByWindows(const QString& name) {
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    for (const QChar c : name)
        if (forbidden.contains(c)) return true;
    return isWindowsDeviceName(name);
}

bool holdsControlCharacter(const QString& name) {
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

QString controlCharactersShown(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c.category() != QChar::Other_Control)
            out += c;
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return out;
}

bool isAcceptedCertificateFileName(const QString& name) {
    // ".qs40283.lock" and ".<file>.qs40283-<pid>-<random>" belong to the safe writers and
    // the configuration lock; a certificate under such a name would be taken for one.
    if (name.contains(QLatin1String(".qs40283"), Qt::CaseInsensitive)) return false;
    return isBareFileName(name) && !isRefusedByWindows(name) && !holdsControlCharacter(name);
}
