#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A mosquitto broker on 127.0.0.1 for one test, with certificates the test makes with the
// openssl command, and users and an access list in its dynamic security plugin:
// - user "conv", password "secret"; it may use plant/# only (a subscribe elsewhere is
//   refused); anonymous users are refused;
// - listeners: plain MQTT; TLS with a good certificate for localhost and 127.0.0.1 signed
//   by the test authority; TLS with an expired certificate; TLS with a certificate for
//   another host name; TLS that requires a client certificate of the test authority; TLS
//   with a certificate whose only name is its subject CN=127.0.0.1 (no alternative names).
// Files for the configuration side (in certificate()): ca.pem, other-ca.pem, server.pem,
// client.pem, client-soon.pem (expires in 10 days), client.key, client-protected.key
// (password "keypass").
// On Windows (the tests under Wine) the broker is one that tests/windows/wine_run.sh started
// from the Linux side (tests/windows/test_broker.sh), named in QS_TEST_BROKER.
class MosquittoBroker {
public:
    // False, with the reason, when mosquitto or openssl is not installed.
    static bool available(QString* reason);

    MosquittoBroker();
    ~MosquittoBroker(); // stops the broker

    // Makes the files and starts the broker; false (with error()) when it does not come up.
    bool start();
    QString error() const { return error_; }

    quint16 plainPort = 0;
    quint16 tlsPort = 0;
    quint16 expiredPort = 0;
    quint16 otherHostPort = 0;
    quint16 clientCertPort = 0;
    quint16 noAltNamePort = 0;

    QString certificate(const QString& name) const;

    // A port on 127.0.0.1 where nothing listens (at the moment it is returned).
    static quint16 freePort();

private:
    bool run(const QString& program, const QStringList& args);
    bool makeCertificates();
    bool startOnFreePorts();
    bool waitUntilListening();
    bool addUser();

    QTemporaryDir dir_;
    QString certificateDir_;
    std::unique_ptr<QProcess> broker_;
    QString error_;
};
