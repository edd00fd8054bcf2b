/*
 * Reads ParGen.xml through readParGen, keeping only the editor's values, and writes it back in the
 * order of commParamDefs. Each text is tested before it is emitted, so a bad character throws
 * before any byte reaches the disk.
 */
#include "params/comm_params_file.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/xml_characters.h"
#include "common/xml_text_writer.h"
#include "params/par_gen_file.h"

CommParams loadCommParams(const QString& path) {
    return readParGen(path).params;
}

QByteArray commParamsXml(const CommParams& params, const QString& pathForMessages) {
    const QList<ParamDef>& defs = commParamDefs();
    XmlTextWriter xml(64 * defs.size());
    xml.open(0, ParGenRoot);
    for (int i = 0; i < defs.size(); ++i) {
        const QString text = params.textAt(i);
        const qsizetype bad = firstCharacterXmlCannotHold(text);
        // The first offending value stops the build; the message names its element and describes
        // the character at that position.
        if (bad >= 0)
            throw AppError::inFile(pathForMessages, TextValueNotXmlCharacter,
                                   {defs[i].name, describeCharacterAt(text, bad)});
        xml.textElement(1, defs[i].name, text);
    }
    xml.close(0, ParGenRoot);
    // Written after the root's closing tag, so it is the document's last node.
    xml.comment(SoftwareVersionComment);
    return xml.bytes();
}

void saveCommParams(const QString& path, const CommParams& params) {
    // It holds the broker, Wi-Fi and SIM passwords.
    writeFileAtomically(path, commParamsXml(params, path), FileAccess::OwnerOnly);
}
