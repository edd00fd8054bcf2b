/*
 * Finds which of the three broker fields a configuration leaves empty, and words one warning
 * naming them either by ParGen.xml element or by the editor's panel and caption texts.
 */
#include "configuration/broker_readiness.h"

#include "common/text_index.h"
#include "params/param_layout.h"
#include "params/param_names.h"
#include "params/param_rows.h"
#include "params/params_to_fill.h"
#include "texts/text_table.h"

#include <array>

namespace {

constexpr std::array<const char*, 3> BrokerFields = {
    ParamName::MqttServerUrl, ParamName::MqttClientId, ParamName::MqttKeepAlive};

} // namespace

QStringList brokerFieldsMissing(const CommParams& values) {
    QStringList missing;
    for (const char* field : BrokerFields) {
        const QString element = QString::fromLatin1(field);
        // A value of blanks only counts as empty.
        if (values.value(element).trimmed().isEmpty()) missing.append(element);
    }
    return missing;
}

QString brokerWarning(const CommParams& values, const TextTable& texts, bool names) {
    return brokerWarningFor(brokerFieldsMissing(values), texts, names);
}

QStringList brokerFieldCaptions(const QStringList& missing, const TextTable& texts) {
    // The panel's name with the captions: "Client ID" alone says little.
    const QString panel = texts.text(panelHeaderText(ParamPanel::Mqtt)).trimmed();
    QStringList shown;
    for (const int caption : paramCaptionsToFill(missing))
        shown.append(panel + QLatin1Char(' ') + texts.text(caption).trimmed());
    return shown;
}

QString brokerWarningFor(const QStringList& missing, const TextTable& texts, bool names) {
    // When nothing is missing the result is an empty string rather than the bare wording.
    if (missing.isEmpty()) return {};
    const QStringList shown = names ? missing : brokerFieldCaptions(missing, texts);
    return texts.text(TextBrokerFieldsMissing).arg(shown.join(QStringLiteral(", ")));
}
