/*
 * Builds a CommParams set in which every field differs from its default. It walks commParamDefs in
 * order and picks a text by each definition's kind, ending the test program if any text is
 * refused. Afterwards it overwrites a few named numbers and texts with values at the ends of their
 * ranges or longer than the editor allows.
 */
#include "support/unusual_comm_params.h"

#include "params/comm_params_schema.h"

#include <QtGlobal>

CommParams unusualCommParams(bool unchosen) {
    CommParams p;
    const QList<ParamDef>& defs = commParamDefs();
    for (int i = 0; i < defs.size(); ++i) {
        const ParamDef& def = defs[i];
        QString text;
        switch (def.kind) {
        case ParamKind::Flag:
            // Flags alternate by position: odd indexes get "1" and even ones "0", so both states
            // appear across the list.
            text = i % 2 ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case ParamKind::Index:
            // With unchosen, "-1" means no choice; otherwise the index of the last entry is used,
            // for example "3" for a list of four entries.
            text =
                unchosen ? QStringLiteral("-1") : QString::number(def.pickList->entries.size() - 1);
            break;
        case ParamKind::Item:
            text = def.pickList->entries.last();
            break;
        case ParamKind::Octet:
            // The field's own index is used as its value, for example "5" for field 5.
            text = QString::number(i);
            break;
        case ParamKind::Number:
            // The index prefix keeps every value distinct, so a value written into the wrong field
            // shows up.
            text = QStringLiteral("n%1 x").arg(i); // the checks look only at a few numbers
            break;
        case ParamKind::Text:
            // The markup characters and the trailing blank check that escaping and trailing spaces
            // survive a save and load.
            text = QStringLiteral("t%1 <&>\"é ").arg(i);
            break;
        }
        // setTextAt returns false when it refuses a text. qFatal then ends the whole program,
        // since every later check would rest on an incomplete set.
        if (!p.setTextAt(i, text)) qFatal("cannot set %s", qPrintable(def.name));
    }
    // The numbers the checks look at, at the ends of their ranges.
    p.setValue(QStringLiteral("NTP_Poll_Time"), QStringLiteral("10000000"));
    p.setValue(QStringLiteral("WiFi_Lease_Time"), QStringLiteral("99999999"));
    p.setValue(QStringLiteral("PROFIBUS_ID_Device"), QStringLiteral("125"));
    p.setValue(QStringLiteral("PROFINET_NB_IN"), QStringLiteral("0"));
    p.setValue(QStringLiteral("PROFINET_NB_OUT"), QStringLiteral("244"));
    // Beyond what the user may type, as a hand edit may leave them: kept whole.
    p.setValue(QStringLiteral("Eth_Conn_Device_Name"), QString(40, QLatin1Char('h')));
    p.setValue(QStringLiteral("GSM_GPRS_PIN"), QStringLiteral("12ab"));
    p.setValue(QStringLiteral("GSM_GPRS_PIN_2"), QStringLiteral("123456789"));
    p.setValue(QStringLiteral("GSM_GPRS_USERNAME"), QString(40, QLatin1Char('u')));
    p.setValue(QStringLiteral("GSM_GPRS_PASSWORD_2"), QString(33, QLatin1Char('p')));
    return p;
}
