/*
 * Builds the GSD file text from the template, line by line. A line holding only {Modules} becomes
 * the input area's modules and then the output area's, numbered on from them. A line holding only
 * {Slots} becomes one slot line per module. Vendor placeholders are filled and their line boxed,
 * then the four number placeholders are replaced. The module total is checked against
 * MaxGsdModules before any line is built, so refused sizes produce nothing. The lines are joined
 * as Latin-1 with CR LF after each, the last included.
 */
#include "gsd/gsd_file.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "gsd/gsd_template.h"

#include <QStringList>

namespace {

constexpr qint64 ChunkBytes = 64;
constexpr int BoxWidth = 85;

QString hexByte(qint64 value) {
    return QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// One module: three lines. An input module (DI, 0x42) or an output module (DO, 0x82) with
// the chunk's length minus one and the module number as its two data bytes.
void appendModule(QStringList& lines, qint64 number, qint64 chunkLength, bool input) {
    // Example: module 3 holding a full 64-byte input chunk gives Module="DI  (PORT3)    "
    // 0x42,0x3F,0x00,0x03.
    lines << QStringLiteral("Module=\"%1  (PORT%2)    \" %3,0x%4,0x00,0x%5")
                 .arg(input ? QStringLiteral("DI") : QStringLiteral("DO"))
                 .arg(number)
                 .arg(input ? QStringLiteral("0x42") : QStringLiteral("0x82"))
                 .arg(hexByte(chunkLength - 1))
                 .arg(hexByte(number));
    // The module's number stands alone on the line after the Module line.
    lines << QString::number(number);
    lines << QStringLiteral("EndModule");
}

// The modules of one area, numbered on from firstNumber; all 64 bytes but the last.
void appendArea(QStringList& lines, qint64 areaLength, qint64 firstNumber, bool input) {
    const qint64 count = gsdModuleCount(areaLength);
    for (qint64 i = 0; i < count; ++i) {
        // Every chunk but the last is 64 bytes; the last takes the rest. Example: 130 bytes give 3
        // modules of 64, 64 and 2; 128 bytes give 64 and 64.
        const qint64 chunk = i + 1 < count ? ChunkBytes : areaLength - i * ChunkBytes;
        appendModule(lines, firstNumber + i, chunk, input);
    }
}

// A header box line: padded with blanks up to column 84, "*" in column 85.
QString boxed(const QString& line) {
    // Truncation is on, so a longer line is cut to 84 characters and the "*" still lands in column
    // 85.
    return line.leftJustified(BoxWidth - 1, QLatin1Char(' '), true) + QLatin1Char('*');
}

} // namespace

qint64 gsdModuleCount(qint64 areaLength) {
    // Adding 63 before the integer division rounds up: 1 and 64 give 1, 65 gives 2. The sum is in
    // qint64, so the largest qint32 size cannot overflow.
    return areaLength > 0 ? (areaLength + ChunkBytes - 1) / ChunkBytes : 0;
}

QByteArray gsdFileText(qint32 inputLength, qint32 outputLength) {
    const qint64 inputModules = gsdModuleCount(inputLength);
    const qint64 modules = inputModules + gsdModuleCount(outputLength);
    if (modules > MaxGsdModules)
        throw AppError(TextGsdTooManyModules,
                       {QString::number(inputLength), QString::number(outputLength),
                        QString::number(modules), QString::number(MaxGsdModules)});

    QStringList lines;
    QStringList templateLines = QString::fromLatin1(GsdTemplate).split(QLatin1Char('\n'));
    // The template ends with "\n", so split leaves an empty last element; without removing it, one
    // extra CR LF would be written.
    templateLines.removeLast(); // after the last line's own end
    // The line is taken by value so that the replacements below change only this copy.
    for (QString line : templateLines) {
        if (line == u"{Modules}") {
            appendArea(lines, inputLength, 1, true);
            // Output module numbers continue after the inputs: with 2 input modules, the first
            // output module is 3.
            appendArea(lines, outputLength, inputModules + 1, false);
            continue;
        }
        if (line == u"{Slots}") {
            // Example: k = 2 gives Slot(2) = "Slot 2" 2 2. With 0 modules, no slot line is
            // written.
            for (qint64 k = 1; k <= modules; ++k)
                lines << QStringLiteral("Slot(%1) = \"Slot %1\" %1 %1").arg(k);
            continue;
        }
        bool vendorLine = false;
        // Every placeholder is tried on every line; the box is applied only if at least one
        // matched.
        for (const auto& [placeholder, text] : GsdVendorLines) {
            if (!line.contains(QLatin1String(placeholder))) continue;
            line.replace(QLatin1String(placeholder), QLatin1String(text));
            vendorLine = true;
        }
        // Boxing comes after the vendor text is in, so the padding measures the filled line.
        if (vendorLine) line = boxed(line);
        line.replace(QStringLiteral("{M}"), QString::number(modules));
        line.replace(QStringLiteral("{I}"), QString::number(inputLength));
        line.replace(QStringLiteral("{O}"), QString::number(outputLength));
        // Summed in qint64 so two large qint32 sizes cannot overflow.
        line.replace(QStringLiteral("{I+O}"), QString::number(qint64(inputLength) + outputLength));
        lines << line;
    }

    QByteArray text;
    for (const QString& line : lines) {
        text += line.toLatin1();
        text += "\r\n";
    }
    return text;
}

QString gsdFileName(const QString& chosen) {
    // The comparison ignores case: "Conv.GSD" is kept as it is, and "conv" becomes "conv.gsd".
    return chosen.endsWith(QStringLiteral(".gsd"), Qt::CaseInsensitive)
               ? chosen
               : chosen + QStringLiteral(".gsd");
}
