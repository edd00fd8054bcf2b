/*
 * Starts a mosquitto broker for one test and prepares everything it needs in one temporary folder.
 * start() makes the test certificates with openssl and the dynamic security file with
 * mosquitto_ctrl. It then writes a configuration with six listeners on newly found ports, launches
 * the broker, polls until every listener accepts a connection, and adds the test user through the
 * plain listener. Every helper command runs with the temporary folder as its working directory, so
 * the relative file names given to openssl land there, and the first failure leaves its message in
 * error_. On Windows the broker's ports and certificate folder come from an environment variable
 * instead.
 */
#include "support/mosquitto_broker.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

// Falls back to the sbin folders, which an ordinary PATH may not include; an empty result means
// neither search found the program.
QString findProgram(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    return path;
}

// True only when the file opened and every UTF-8 byte was written; the file is closed when it
// leaves scope.
bool writeText(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// The access list of mosquitto's acl_file only filters what is delivered: it never refuses a
// SUBSCRIBE. The dynamic security plugin does, with a SUBACK failure code, so the test
// broker keeps its users and access list there.
QString dynamicSecurityPlugin() {
    // Returns the first of these fixed paths that exists, or an empty string, which available()
    // and the configuration both depend on.
    for (const char* path :
         {"/usr/lib/x86_64-linux-gnu/mosquitto_dynamic_security.so",
          "/usr/lib/aarch64-linux-gnu/mosquitto_dynamic_security.so",
          "/usr/lib/mosquitto_dynamic_security.so", "/usr/local/lib/mosquitto_dynamic_security.so"})
        if (QFile::exists(QLatin1String(path))) return QLatin1String(path);
    return {};
}

const QString AdminUser = QStringLiteral("admin");
const QString AdminPassword = QStringLiteral("admin-pass");

} // namespace

// On Windows the environment variable alone decides. Elsewhere the plugin is checked first and
// then each program in turn, so the reason names the first thing found missing. reason may be
// null.
bool MosquittoBroker::available(QString* reason) {
#ifdef Q_OS_WIN
    // Under Wine the broker is Linux's, started for the test from the Linux side.
    if (qEnvironmentVariableIsEmpty("QS_TEST_BROKER")) {
        if (reason)
            *reason = QStringLiteral("no broker started for this test "
                                     "(tests/windows/wine_run.sh starts one under Wine)");
        return false;
    }
    return true;
#endif
    if (dynamicSecurityPlugin().isEmpty()) {
        if (reason)
            *reason = QStringLiteral("mosquitto's dynamic security plugin is not installed");
        return false;
    }
    for (const char* program : {"mosquitto", "mosquitto_ctrl", "openssl"}) {
        if (findProgram(QLatin1String(program)).isEmpty()) {
            if (reason)
                *reason =
                    QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)")
                        .arg(QLatin1String(program));
            return false;
        }
    }
    return true;
}

MosquittoBroker::MosquittoBroker() = default;

// broker_ is null when start() never launched a process. The process is killed rather than asked
// to end, and the wait lets it exit before dir_, destroyed after this body, removes the folder it
// works in.
MosquittoBroker::~MosquittoBroker() {
    if (broker_ && broker_->state() != QProcess::NotRunning) {
        broker_->kill();
        broker_->waitForFinished(5000);
    }
}

// Listening on port 0 lets the system choose a free loopback port; the number is read, and the
// port is released when probe is destroyed on return.
quint16 MosquittoBroker::freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// certificateDir_ is set by start(): the temporary folder on Linux, the folder named in
// QS_TEST_BROKER on Windows.
QString MosquittoBroker::certificate(const QString& name) const {
    return QDir(certificateDir_).filePath(name);
}

// Waits at most 30 s. A timeout, a crash or a nonzero exit stores the command line and its
// standard error in error_. A program that findProgram cannot find never starts, so it fails here
// too.
bool MosquittoBroker::run(const QString& program, const QStringList& args) {
    QProcess process;
    process.setWorkingDirectory(dir_.path());
    process.start(findProgram(program), args);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        error_ = QStringLiteral("%1 %2 failed: %3")
                     .arg(program, args.join(QLatin1Char(' ')),
                          QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    return true;
}

// Makes two self-signed authorities, two EC keys, six certificates signed by ca, and a
// password-protected copy of the client key. The && chain stops at the first failing command,
// whose message run() has left in error_. ca must be made first, because every signed certificate
// is signed with ca.pem and ca.key.
bool MosquittoBroker::makeCertificates() {
    // P-256 options shared by both authorities; with req -x509 -newkey, one command makes both the
    // key and the self-signed certificate.
    const QStringList ecKey = {QStringLiteral("-newkey"), QStringLiteral("ec"),
                               QStringLiteral("-pkeyopt"),
                               QStringLiteral("ec_paramgen_curve:prime256v1")};
    // -nodes leaves the authority's key unencrypted; each authority gets name.key and name.pem and
    // lasts 365 days.
    auto authority = [&](const QString& name, const QString& cn) {
        return run(QStringLiteral("openssl"),
                   QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                       QStringList{QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                                   name + QStringLiteral(".key"), QStringLiteral("-out"),
                                   name + QStringLiteral(".pem"), QStringLiteral("-subj"),
                                   QStringLiteral("/CN=") + cn, QStringLiteral("-days"),
                                   QStringLiteral("365")});
    };
    // A certificate signed by the test authority; days -1 makes one that expired yesterday.
    auto signedCertificate = [&](const QString& name, const QString& key, const QString& cn,
                                 const QString& altNames, const QString& days) {
        // The extension file decides which names the certificate carries. With altNames it gets a
        // subjectAltName. Without them it gets only basicConstraints, so the subject CN is its
        // only name: noaltname, for example, gets basicConstraints=CA:FALSE and CN=127.0.0.1.
        const QString extensions = name + QStringLiteral(".ext");
        if (!writeText(dir_.filePath(extensions),
                       altNames.isEmpty() ? QStringLiteral("basicConstraints=CA:FALSE\n")
                                          : QStringLiteral("subjectAltName=%1\n").arg(altNames)))
            return false;
        // Two steps: a signing request from an existing key, then signing by ca with the extension
        // file. -CAcreateserial makes the serial file at the first signing.
        return run(QStringLiteral("openssl"),
                   {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-key"), key,
                    QStringLiteral("-subj"), QStringLiteral("/CN=") + cn, QStringLiteral("-out"),
                    name + QStringLiteral(".csr")}) &&
               run(QStringLiteral("openssl"),
                   {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    name + QStringLiteral(".csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                    QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), days,
                    QStringLiteral("-extfile"), extensions, QStringLiteral("-out"),
                    name + QStringLiteral(".pem")});
    };
    // Writes an unencrypted P-256 private key that later certificates reuse: server.key serves the
    // four server certificates and client.key both client ones.
    auto key = [&](const QString& name) {
        return run(QStringLiteral("openssl"),
                   {QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("EC"),
                    QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                    QStringLiteral("-out"), name});
    };
    // Both the host name and the loopback address, so a client that checks either one accepts the
    // good server certificates.
    const QString local = QStringLiteral("DNS:localhost,IP:127.0.0.1");
    // The last command re-encrypts client.key with AES-256 under the password keypass into
    // client-protected.key; the unprotected client.key stays in place.
    return authority(QStringLiteral("ca"), QStringLiteral("QS Test CA")) &&
           authority(QStringLiteral("other-ca"), QStringLiteral("Other CA")) &&
           key(QStringLiteral("server.key")) && key(QStringLiteral("client.key")) &&
           signedCertificate(QStringLiteral("server"), QStringLiteral("server.key"),
                             QStringLiteral("localhost"), local, QStringLiteral("365")) &&
           signedCertificate(QStringLiteral("expired"), QStringLiteral("server.key"),
                             QStringLiteral("localhost"), local, QStringLiteral("-1")) &&
           signedCertificate(QStringLiteral("otherhost"), QStringLiteral("server.key"),
                             QStringLiteral("broker.example.com"),
                             QStringLiteral("DNS:broker.example.com"), QStringLiteral("365")) &&
           signedCertificate(QStringLiteral("noaltname"), QStringLiteral("server.key"),
                             QStringLiteral("127.0.0.1"), QString(), QStringLiteral("365")) &&
           signedCertificate(QStringLiteral("client"), QStringLiteral("client.key"),
                             QStringLiteral("converter"), QString(), QStringLiteral("365")) &&
           signedCertificate(QStringLiteral("client-soon"), QStringLiteral("client.key"),
                             QStringLiteral("converter"), QString(), QStringLiteral("10")) &&
           run(QStringLiteral("openssl"),
               {QStringLiteral("pkey"), QStringLiteral("-in"), QStringLiteral("client.key"),
                QStringLiteral("-aes256"), QStringLiteral("-passout"),
                QStringLiteral("pass:keypass"), QStringLiteral("-out"),
                QStringLiteral("client-protected.key")});
}

bool MosquittoBroker::waitUntilListening() {
    // Ends as soon as all listeners answer or the broker has ended; the deadline is only for a
    // broker that hangs, and is generous for a busy machine (five listeners, TLS, a plugin).
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        bool all = true;
        // Every listener must accept a TCP connection within 200 ms in the same round. The first
        // one that does not ends the round, and after a 50 ms pause all six are probed again.
        for (quint16 port :
             {plainPort, tlsPort, expiredPort, otherHostPort, clientCertPort, noAltNamePort}) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            if (!probe.waitForConnected(200)) {
                all = false;
                break;
            }
        }
        if (all) return true;
        // A broker that has exited will never listen, so the loop stops waiting at once.
        if (broker_->state() == QProcess::NotRunning) break;
        QThread::msleep(50);
    }
    // The message tells an exited broker, with its exit code, from one still running but not
    // listening, and appends its standard error, where the configuration sends the broker's error
    // log.
    error_ = QStringLiteral("mosquitto did not start (%1): %2")
                 .arg(broker_->state() == QProcess::NotRunning
                          ? QStringLiteral("it ended with status %1").arg(broker_->exitCode())
                          : QStringLiteral("its listeners did not answer within 20 s"),
                      QString::fromLocal8Bit(broker_->readAllStandardError()));
    return false;
}

// Elsewhere than Windows, the certificates and the security file are made once. Up to three
// attempts are then made to bring a broker up on new ports, and the user is added only once a
// broker listens.
bool MosquittoBroker::start() {
#ifdef Q_OS_WIN
    // "plain;tls;expired;otherhost;clientcert;folder of the certificates" (test_broker.sh).
    const QStringList parts = qEnvironmentVariable("QS_TEST_BROKER").split(QLatin1Char(';'));
    if (parts.size() != 6) {
        error_ = QStringLiteral("QS_TEST_BROKER does not name a broker");
        return false;
    }
    plainPort = parts[0].toUShort();
    tlsPort = parts[1].toUShort();
    expiredPort = parts[2].toUShort();
    otherHostPort = parts[3].toUShort();
    clientCertPort = parts[4].toUShort();
    certificateDir_ = parts[5];
    return true;
#endif
    certificateDir_ = dir_.path();
    // Without a temporary folder nothing can be written, so no command is attempted.
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    if (!makeCertificates()) return false;
    // dynsec init writes dynsec.json with the admin client; the plugin loads this file when the
    // broker starts, and addUser() logs in as that client.
    if (!run(QStringLiteral("mosquitto_ctrl"),
             {QStringLiteral("dynsec"), QStringLiteral("init"), QStringLiteral("dynsec.json"),
              AdminUser, AdminPassword}))
        return false;

    // A port found free may be taken by another test before the broker binds it, and a broker
    // that then does not come up is tried again on new ports rather than failing the test.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // addUser() runs only on the attempt whose broker listens; if it fails, start() fails
        // without another attempt.
        if (startOnFreePorts()) return addUser();
        // A failed attempt may leave a process still running, possibly listening on some ports, so
        // it is killed before new ports are chosen.
        broker_->kill();
        broker_->waitForFinished(5000);
    }
    return false;
}

// Each call chooses six new ports, rewrites mosquitto.conf and starts a new process, so a retry
// never reuses the ports of the attempt before it.
bool MosquittoBroker::startOnFreePorts() {
    plainPort = freePort();
    tlsPort = freePort();
    expiredPort = freePort();
    otherHostPort = freePort();
    clientCertPort = freePort();
    noAltNamePort = freePort();
    // Prefix for absolute file paths in the configuration; it ends in a slash, so d plus ca.pem is
    // the folder's ca.pem.
    const QString d = dir_.path() + QLatin1Char('/');
    // One TLS listener block. Every block uses the test authority as cafile and server.key as key,
    // because each server certificate was signed for that key. Only the certificate and
    // require_certificate differ: server.pem with true gives the listener that refuses clients
    // without a certificate from ca.
    auto tlsListener = [&](quint16 port, const QString& certificate, bool requireClient) {
        return QStringLiteral("listener %1 127.0.0.1\ncafile %2ca.pem\ncertfile %2%3\n"
                              "keyfile %2server.key\nrequire_certificate %4\n")
            .arg(port)
            .arg(d, certificate, requireClient ? QStringLiteral("true") : QStringLiteral("false"));
    };
    // per_listener_settings false makes the plugin and allow_anonymous false apply to every
    // listener. persistence false keeps no state between runs, and only errors are logged, to
    // standard error. The arg calls fill the lowest remaining placeholder, so %1 is the folder, %2
    // the plain port and %3 the plugin path. The plain listener has no TLS.
    const QString config =
        QStringLiteral("user root\nper_listener_settings false\nallow_anonymous false\n"
                       "plugin %3\nplugin_opt_config_file %1dynsec.json\npersistence false\n"
                       "log_dest stderr\nlog_type error\nlistener %2 127.0.0.1\n")
            .arg(d)
            .arg(plainPort)
            .arg(dynamicSecurityPlugin()) +
        tlsListener(tlsPort, QStringLiteral("server.pem"), false) +
        tlsListener(expiredPort, QStringLiteral("expired.pem"), false) +
        tlsListener(otherHostPort, QStringLiteral("otherhost.pem"), false) +
        tlsListener(clientCertPort, QStringLiteral("server.pem"), true) +
        tlsListener(noAltNamePort, QStringLiteral("noaltname.pem"), false);
    writeText(dir_.filePath(QStringLiteral("mosquitto.conf")), config);

    // A new process object for each attempt; assigning it destroys the previous one, which start()
    // has already killed.
    broker_ = std::make_unique<QProcess>();
    broker_->setWorkingDirectory(dir_.path());
    broker_->start(findProgram(QStringLiteral("mosquitto")),
                   {QStringLiteral("-c"), dir_.filePath(QStringLiteral("mosquitto.conf"))});
    // Started only means the program was launched; whether it listens is learned in
    // waitUntilListening().
    if (!broker_->waitForStarted(5000)) {
        error_ = QStringLiteral("mosquitto could not be started");
        return false;
    }
    return waitUntilListening();
}

// Logs in as the admin client over the plain listener and sends the dynsec commands in order,
// stopping at the first that fails. They create client conv with password secret and role plant,
// allow plant to subscribe to and publish on plant/#, and give the role to conv. The role must
// exist before it gets ACLs or is assigned.
bool MosquittoBroker::addUser() {
    const QStringList admin = {QStringLiteral("-h"),    QStringLiteral("127.0.0.1"),
                               QStringLiteral("-p"),    QString::number(plainPort),
                               QStringLiteral("-u"),    AdminUser,
                               QStringLiteral("-P"),    AdminPassword,
                               QStringLiteral("dynsec")};
    const QList<QStringList> commands = {
        {QStringLiteral("createClient"), QStringLiteral("conv"), QStringLiteral("-p"),
         QStringLiteral("secret")},
        {QStringLiteral("createRole"), QStringLiteral("plant")},
        {QStringLiteral("addRoleACL"), QStringLiteral("plant"), QStringLiteral("subscribePattern"),
         QStringLiteral("plant/#"), QStringLiteral("allow")},
        {QStringLiteral("addRoleACL"), QStringLiteral("plant"), QStringLiteral("publishClientSend"),
         QStringLiteral("plant/#"), QStringLiteral("allow")},
        {QStringLiteral("addClientRole"), QStringLiteral("conv"), QStringLiteral("plant")},
    };
    for (const QStringList& command : commands)
        if (!run(QStringLiteral("mosquitto_ctrl"), admin + command)) return false;
    return true;
}
