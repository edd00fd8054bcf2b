/*
 * Implements the test broker. serve() runs on its own thread and accepts loopback connections one
 * at a time. It skips port probes that send nothing and hands each real connection to a script
 * chosen by arrival order. FakeBrokerConnection does blocking reads and writes of whole MQTT
 * packets on the raw socket, encoding and decoding the variable-length remaining-length field.
 * acceptClient() answers the CONNECT and an optional SUBSCRIBE. The destructor sets stop_ and
 * shuts the listener down, so serve() leaves its loop before the thread is joined.
 */
#include "support/fake_broker.h"

#include "support/test_sockets.h"

#include <algorithm>

using namespace TestSockets;

// One receive may return fewer bytes than asked, hence the loop. A timeout, a closed peer (0) or
// an error fails the whole read.
bool FakeBrokerConnection::readExactly(char* into, qint64 size, int timeoutMs) {
    while (size > 0) {
        if (!socketReadable(socket_, timeoutMs)) return false;
        const qint64 got = receiveBytes(socket_, into, size);
        if (got <= 0) return false;
        into += got;
        size -= got;
    }
    return true;
}

bool FakeBrokerConnection::readPacket(quint8& header, QByteArray& body, int timeoutMs) {
    char first = 0;
    if (!readExactly(&first, 1, timeoutMs)) return false;
    header = quint8(first);
    qint64 length = 0;
    // The remaining length uses 7 bits per byte, low group first, and a set high bit means another
    // byte follows; at most four bytes are read. For example, bytes 0xC1 0x02 give 65 + 2*128 =
    // 321.
    for (int shift = 0; shift < 28; shift += 7) {
        char lengthByte = 0;
        if (!readExactly(&lengthByte, 1, timeoutMs)) return false;
        length |= qint64(quint8(lengthByte) & 0x7F) << shift;
        if (!(quint8(lengthByte) & 0x80)) break;
    }
    body.resize(length);
    return readExactly(body.data(), length, timeoutMs);
}

bool FakeBrokerConnection::send(const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 sent = sendBytes(socket_, bytes.constData() + done, bytes.size() - done);
        if (sent <= 0) return false;
        done += sent;
    }
    return true;
}

// This is the inverse of the decoding in readPacket. For example, 321 becomes 321 % 128 = 65 with
// the continuation bit (0xC1), then 2 (0x02).
QByteArray FakeBrokerConnection::fixedHeader(quint8 header, qint64 remainingLength) {
    QByteArray bytes(1, char(header));
    do {
        quint8 lengthByte = quint8(remainingLength % 128);
        remainingLength /= 128;
        if (remainingLength > 0) lengthByte |= 0x80;
        bytes.append(char(lengthByte));
    } while (remainingLength > 0);
    return bytes;
}

QByteArray FakeBrokerConnection::publishPacket(const QByteArray& topic, const QByteArray& payload,
                                               int qos, quint16 packetId, bool retained) {
    QByteArray variable;
    variable.append(char(topic.size() >> 8)).append(char(topic.size() & 0xFF)).append(topic);
    if (qos > 0) variable.append(char(packetId >> 8)).append(char(packetId & 0xFF));
    // The packet type is 0x30, with the QoS in bits 1–2 and the retain flag in bit 0. The packet
    // id above is written only for QoS 1 and 2.
    const quint8 header = quint8(0x30 | (qos << 1) | (retained ? 1 : 0));
    return fixedHeader(header, variable.size() + payload.size()) + variable + payload;
}

bool FakeBrokerConnection::acceptClient(int maxQos) {
    quint8 header = 0;
    QByteArray body;
    if (!readPacket(header, body) || (header & 0xF0) != 0x10) return false;
    // Any CONNECT is accepted without its body being looked at; the reply is a CONNACK with return
    // code 0.
    if (!send(QByteArray("\x20\x02\x00\x00", 4))) return false;
    // SUBSCRIBE: packet identifier, then filters (length, text, QoS); one grant each.
    if (!readPacket(header, body, 3000)) return true; // a client that does not subscribe
    if ((header & 0xF0) != 0x80 || body.size() < 2) return false;
    // The SUBACK echoes the two-byte packet identifier, then one granted QoS per filter, each the
    // requested QoS capped at maxQos. A filter whose length runs past the body ends the list.
    QByteArray grants = body.left(2);
    for (qsizetype at = 2; at + 2 <= body.size();) {
        const int length = (quint8(body[at]) << 8) | quint8(body[at + 1]);
        at += 2 + length;
        if (at >= body.size()) break;
        grants.append(char(std::min<int>(quint8(body[at]), maxQos)));
        ++at;
    }
    return send(fixedHeader(0x90, grants.size()) + grants);
}

void FakeBrokerConnection::close() {
    if (socket_ >= 0) closeSocket(socket_);
    socket_ = -1;
}

FakeBroker::FakeBroker(QList<Script> scripts) : scripts_(std::move(scripts)) {}

FakeBroker::~FakeBroker() {
    stop_ = true;
    // shutdown wakes a wait on the listener. The close is left until after join, so the listener
    // is not closed while serve() may still use it.
    if (listener_ >= 0) ::shutdown(nativeSocket(listener_), ShutdownBoth);
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) closeSocket(listener_);
}

bool FakeBroker::start() {
    listener_ = openTcpSocket();
    if (listener_ < 0) return false;
    port_ = bindLoopback(listener_);
    if (port_ == 0 || ::listen(nativeSocket(listener_), 4) != 0) return false;
    thread_ = std::thread([this] { serve(); });
    return true;
}

void FakeBroker::serve() {
    while (!stop_) {
        if (!socketReadable(listener_, 100)) continue;
        const qintptr socket = acceptSocket(listener_);
        if (socket < 0) continue;
        // A client that only tries the port (the broker test's TCP step) closes without a
        // byte: it takes no script.
        char first = 0;
        // MSG_PEEK leaves the byte in the socket, so the script still reads the CONNECT whole.
        if (!socketReadable(socket, 5000) || receiveBytes(socket, &first, 1, MSG_PEEK) <= 0) {
            closeSocket(socket);
            continue;
        }
        const int index = connections_++;
        FakeBrokerConnection connection(socket);
        // Connection 0 gets script 0, connection 1 gets script 1, and so on; once the list runs
        // out, each further connection reuses the last script. With no scripts the connection is
        // counted and closed at once.
        if (!scripts_.isEmpty())
            scripts_[std::min<qsizetype>(index, scripts_.size() - 1)](connection);
        connection.close();
    }
}
