#include "broker/mqtt_session.h"

#include "broker/inbound_relay.h"
#include "broker/stream_socket.h"

#include <mosquitto.h>

#include <cstring>
#include <mutex>

namespace {

void initialiseLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

QString libraryError(int rc) {
    if (rc == MOSQ_ERR_ERRNO) {
        // libmosquitto reports an end of the stream inside a packet as a system error with
        // no error set ("Success"): the peer closed the connection mid-packet.
        if (errno == 0)
            return QStringLiteral("the broker closed the connection in the middle of a packet");
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    return QString::fromUtf8(mosquitto_strerror(rc));
}

} // namespace

struct MqttSession::Callbacks {
    static void onConnect(mosquitto*, void* self, int rc) {
        auto* s = static_cast<MqttSession*>(self);
        s->connack_ = rc;
        s->connected_ = rc == 0;
        s->answered_ = true;
    }
    static void onDisconnect(mosquitto*, void* self, int rc) {
        auto* s = static_cast<MqttSession*>(self);
        s->connected_ = false;
        if (rc != 0) {
            s->lost_ = true;
            if (s->error_.isEmpty()) s->error_ = libraryError(rc);
        }
        s->answered_ = s->answered_ || rc == 0;
    }
    static void onPublish(mosquitto*, void* self, int mid) {
        static_cast<MqttSession*>(self)->publishedMid_ = mid;
    }
    static void onMessage(mosquitto*, void* self, const mosquitto_message* m) {
        auto* s = static_cast<MqttSession*>(self);
        if (s->relay_) {
            const qint64 size = s->relay_->replacedSize(static_cast<const char*>(m->payload),
                                                        std::max(m->payloadlen, 0));
            if (size >= 0) {
                if (s->onOversized) s->onOversized(m->topic, size, m->retain);
                return;
            }
        }
        if (!s->onMessage) return;
        // The payload is lent, not copied: libmosquitto frees it after this call, and a large
        // message must not cost a third copy on its way in.
        s->onMessage(m->topic,
                     QByteArray::fromRawData(static_cast<const char*>(m->payload),
                                             std::max(m->payloadlen, 0)),
                     m->retain);
    }
    static void onLog(mosquitto*, void* self, int level, const char* line) {
        if (level == MOSQ_LOG_DEBUG && line) static_cast<MqttSession*>(self)->noteIncoming(line);
    }
    static void onSubscribe(mosquitto*, void* self, int mid, int count, const int* granted) {
        auto* s = static_cast<MqttSession*>(self);
        if (mid != s->pendingMid_) return;
        s->granted_.clear();
        for (int i = 0; i < count; ++i)
            s->granted_.append(granted[i]);
        s->answered_ = true;
    }
};

MqttSession::MqttSession() {
    initialiseLibraryOnce();
}

MqttSession::~MqttSession() {
    if (mosq_) mosquitto_destroy(mosq_);
    relay_.reset(); // after libmosquitto has closed its side
}

MqttSession::Wait MqttSession::pump(const StepWait& wait, const std::function<bool()>& done) {
    while (!done()) {
        if (wait.cancelled()) return Wait::Cancelled;
        if (wait.expired()) return Wait::TimedOut;
        const int rc = loop(std::max(wait.sliceMs(), 1));
        if (done()) break;
        if (lost_) return Wait::ConnectionLost;
        if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_NO_CONN) {
            if (error_.isEmpty()) error_ = libraryError(rc);
            lost_ = true;
            connected_ = false;
            return Wait::ConnectionLost;
        }
        if (rc == MOSQ_ERR_NO_CONN) {
            lost_ = true;
            if (error_.isEmpty()) error_ = libraryError(rc);
            return Wait::ConnectionLost;
        }
    }
    return Wait::Answered;
}

MqttSession::Wait MqttSession::connect(const MqttConnectSettings& settings, const StepWait& wait) {
    const QByteArray id = settings.clientId.toUtf8();
    mosq_ = mosquitto_new(id.constData(), settings.cleanSession, this);
    if (!mosq_) {
        error_ = libraryError(MOSQ_ERR_INVAL);
        lost_ = true;
        return Wait::ConnectionLost;
    }
    mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(mosq_, Callbacks::onConnect);
    mosquitto_disconnect_callback_set(mosq_, Callbacks::onDisconnect);
    mosquitto_subscribe_callback_set(mosq_, Callbacks::onSubscribe);
    mosquitto_publish_callback_set(mosq_, Callbacks::onPublish);
    mosquitto_message_callback_set(mosq_, Callbacks::onMessage);
    // libmosquitto names each packet it receives in its debug log, the only place that shows
    // a QoS 2 message before its release.
    mosquitto_log_callback_set(mosq_, Callbacks::onLog);

    auto setUp = [this](int rc) {
        if (rc != MOSQ_ERR_SUCCESS && error_.isEmpty()) error_ = libraryError(rc);
        return rc == MOSQ_ERR_SUCCESS;
    };
    bool ok = true;
    if (!settings.username.isEmpty())
        ok = setUp(mosquitto_username_pw_set(mosq_, settings.username.toUtf8().constData(),
                                             settings.password.toUtf8().constData()));
    if (ok && settings.will) {
        const QByteArray topic = settings.will->topic.toUtf8();
        // An empty topic passes libmosquitto but makes the broker drop the connection.
        ok = setUp(topic.isEmpty()
                       ? MOSQ_ERR_INVAL
                       : mosquitto_will_set(mosq_, topic.constData(),
                                            static_cast<int>(settings.will->message.size()),
                                            settings.will->message.constData(), settings.will->qos,
                                            settings.will->retained));
        if (!ok) error_ = QStringLiteral("will topic \"%1\": %2").arg(settings.will->topic, error_);
    }
    keepAliveSeconds_ = settings.keepAliveSeconds;
    QString host = settings.host;
    int port = settings.port;
    if (ok && settings.maxInboundPayload >= 0) {
        // The relay ends TLS itself, with the same context: libmosquitto speaks plain to it.
        relay_ = std::make_unique<InboundRelay>(settings.maxInboundPayload);
        if (!relay_->start(settings.host, settings.port, std::max(1, wait.remainingMs()),
                           settings.tls)) {
            error_ = relay_->error();
            lost_ = true;
            return Wait::ConnectionLost;
        } else {
            host = QStringLiteral("127.0.0.1");
            port = relay_->localPort();
        }
    }
    if (ok && settings.tls && !relay_) {
        // The context holds the configuration's certificates and checks; it is used as it is.
        mosquitto_int_option(mosq_, MOSQ_OPT_SSL_CTX_WITH_DEFAULTS, 0);
        ok = setUp(mosquitto_void_option(mosq_, MOSQ_OPT_SSL_CTX, settings.tls));
    }
    if (ok)
        ok = setUp(mosquitto_connect_async(mosq_, host.toUtf8().constData(), port,
                                           settings.keepAliveSeconds));
    if (!ok) return Wait::NotSent;
    return pump(wait, [this] { return answered_; });
}

MqttSession::Wait MqttSession::subscribe(const QList<QPair<QString, int>>& filters,
                                         const StepWait& wait, QList<int>& granted) {
    QList<QByteArray> topics;
    std::vector<char*> pointers;
    for (const auto& f : filters)
        topics.append(f.first.toUtf8());
    for (QByteArray& t : topics)
        pointers.push_back(t.data());
    // One QoS for the request: libmosquitto sends the same for each filter of a request;
    // a request per topic carries each rule's own QoS.
    const int qos = filters.isEmpty() ? 0 : filters.first().second;
    answered_ = false;
    granted_.clear();
    const int rc = mosquitto_subscribe_multiple(
        mosq_, &pendingMid_, static_cast<int>(pointers.size()), pointers.data(), qos, 0, nullptr);
    if (rc != MOSQ_ERR_SUCCESS) {
        error_ = libraryError(rc);
        granted.clear();
        return Wait::Answered;
    }
    const Wait result = pump(wait, [this] { return answered_; });
    granted = granted_;
    return result;
}

MqttSession::Wait MqttSession::publish(const QString& topic, const QByteArray& message,
                                       bool retained, const StepWait& wait) {
    const int rc =
        mosquitto_publish(mosq_, nullptr, topic.toUtf8().constData(),
                          static_cast<int>(message.size()), message.constData(), 0, retained);
    if (rc != MOSQ_ERR_SUCCESS) {
        error_ = libraryError(rc);
        return Wait::ConnectionLost;
    }
    return pump(wait, [this] { return !mosquitto_want_write(mosq_); });
}

MqttSession::Wait MqttSession::publishAcknowledged(const QString& topic, const QByteArray& message,
                                                   int qos, bool retained, const StepWait& wait) {
    int mid = -1;
    publishedMid_ = -1;
    const int rc =
        mosquitto_publish(mosq_, &mid, topic.toUtf8().constData(), static_cast<int>(message.size()),
                          message.constData(), qos, retained);
    if (rc != MOSQ_ERR_SUCCESS) {
        error_ = libraryError(rc);
        return Wait::NotSent;
    }
    return pump(wait, [this, mid] { return publishedMid_ == mid; });
}

void MqttSession::noteIncoming(const char* logLine) {
    // "Client <id> received PUBLISH (d0, q2, r0, m7, '<topic>', ... (20480 bytes))" and
    // "Client <id> received PUBREL (Mid: 7)".
    const QByteArray line = QByteArray::fromRawData(logLine, qsizetype(std::strlen(logLine)));
    const qsizetype publish = line.indexOf("received PUBLISH (d");
    if (publish >= 0) {
        const QByteArray rest = line.mid(publish + 19);
        if (rest.mid(1, 7) != ", q2, r") return;
        const qsizetype m = rest.indexOf(", m");
        const qsizetype comma = m < 0 ? -1 : rest.indexOf(',', m + 3);
        if (m < 0 || comma < 0) return;
        const int mid = rest.mid(m + 3, comma - m - 3).toInt();
        // The library cuts its lines at about 550 characters: a long topic hides the size,
        // which is then taken as that of the longest topic.
        const qsizetype open = rest.lastIndexOf(" (");
        const qint64 bytes = rest.endsWith(" bytes))") && open >= 0
                                 ? rest.mid(open + 2).split(' ').value(0).toLongLong()
                                 : 65536;
        incompleteQos2_[mid].append(bytes);
        ++incompleteCount_;
        incompleteBytes_ += bytes;
        if ((incompleteCount_ > MaxIncompleteQos2 || incompleteBytes_ > MaxIncompleteQos2Bytes) &&
            !lost_) {
            error_ = QStringLiteral("the broker left %1 QoS 2 messages (%2 bytes) incomplete, "
                                    "more than are kept; the connection was ended")
                         .arg(incompleteCount_)
                         .arg(incompleteBytes_);
            lost_ = true;
            connected_ = false;
        }
        return;
    }
    const qsizetype pubrel = line.indexOf("received PUBREL (Mid: ");
    if (pubrel < 0) return;
    const int mid = line.mid(pubrel + 22).split(')').value(0).toInt();
    auto it = incompleteQos2_.find(mid);
    if (it == incompleteQos2_.end() || it->isEmpty()) return;
    --incompleteCount_;
    incompleteBytes_ -= it->takeFirst();
    if (it->isEmpty()) incompleteQos2_.erase(it);
}

int MqttSession::loop(int ms) {
    // Without a keep-alive libmosquitto cuts its own wait to nothing (its next ping is always
    // due), and a caller that waits for traffic would spin a whole core. The session then
    // waits on the socket itself and lets the loop handle what came, without waiting again.
    if (keepAliveSeconds_ == 0 && ms > 0) {
        const int socket = mosquitto_socket(mosq_);
        if (socket >= 0 && !mosquitto_want_write(mosq_))
            StreamSocket::waitFor(StreamSocket::Handle(socket), StreamSocket::Direction::Read, ms);
        ms = 0;
    }
    return mosquitto_loop(mosq_, ms, 1);
}

MqttSession::Wait MqttSession::service(int ms) {
    const int rc = loop(std::max(ms, 0));
    if (rc == MOSQ_ERR_SUCCESS && !lost_) return Wait::Answered;
    if (error_.isEmpty()) error_ = libraryError(rc == MOSQ_ERR_SUCCESS ? MOSQ_ERR_CONN_LOST : rc);
    lost_ = true;
    connected_ = false;
    return Wait::ConnectionLost;
}

MqttSession::Wait MqttSession::disconnect(const StepWait& wait) {
    answered_ = false;
    const int rc = mosquitto_disconnect(mosq_);
    if (rc != MOSQ_ERR_SUCCESS) {
        error_ = libraryError(rc);
        return Wait::ConnectionLost;
    }
    return pump(wait, [this] { return !connected_; });
}
