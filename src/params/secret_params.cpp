#include "params/secret_params.h"

#include <QStringList>

bool isSecretParam(const QString& name) {
    static const QStringList secrets = {
        QStringLiteral("MQTT_Password"),
        QStringLiteral("WiFi_PWD"),
        QStringLiteral("TLS_Client_Auth_Key_Password"),
        QStringLiteral("GSM_GPRS_PIN"),
        QStringLiteral("GSM_GPRS_PASSWORD"),
        QStringLiteral("GSM_GPRS_PIN_2"),
        QStringLiteral("GSM_GPRS_PASSWORD_2"),
    };
    return secrets.contains(name);
}
