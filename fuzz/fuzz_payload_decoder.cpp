// The monitor's decoding of broker messages, which come from anywhere: the first byte picks
// the data type and the hex format, the text up to the first NUL byte is the rule's template,
// the rest the payload. Every payload is either a value or a failure with its reason; numbers
// come only from the numeric types; payloads over 64 KiB are never read. Topic filters: a
// filter covers a topic name exactly when it matches it.
#include "fuzz_support.h"
#include "monitor/payload_decoder.h"
#include "monitor/topic_filter.h"
#include "texts/text_table.h"

namespace {

const TextTable& texts() {
    static const TextTable t = [] {
        TextTable table;
        table.loadDefaults();
        return table;
    }();
    return t;
}

void decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    const unsigned char flags = static_cast<unsigned char>(bytes[0]);
    const QByteArray rest = bytes.mid(1);
    const qsizetype nul = rest.indexOf('\0');
    DecodeRule rule;
    rule.pattern = PayloadTemplate(QString::fromUtf8(nul < 0 ? rest : rest.left(nul)));
    static const ValueType types[] = {ValueType::Int, ValueType::SInt, ValueType::Float,
                                      ValueType::String, ValueType::Base64};
    rule.type = types[flags % 5];
    rule.hex = (flags & 0x08) != 0;
    rule.byteCount = (flags >> 4) % 10;
    const QByteArray payload = nul < 0 ? QByteArray() : rest.mid(nul + 1);
    const DecodedPayload d = decodePayload(payload, rule, texts());
    if (d.ok() != d.reason.isEmpty()) fuzzFailure("a value with a reason, or a failure without");
    if (!d.ok() && !d.text.isEmpty()) fuzzFailure("a failure with a value");
    if (d.numeric && rule.type != ValueType::Int && rule.type != ValueType::SInt &&
        rule.type != ValueType::Float)
        fuzzFailure("a number from a type that has none");
    if ((payload.size() > MaxDecodedPayload) != (d.status == DecodeStatus::TooLarge))
        fuzzFailure("the size limit missed");

    // The payload's first line as a topic name, the template's as a filter.
    const QString topic = QString::fromUtf8(payload.left(payload.indexOf('\n')));
    const QString filter = rule.pattern.leadingText().section(QLatin1Char('\n'), 0, 0);
    if (!topic.contains(QLatin1Char('+')) && !topic.contains(QLatin1Char('#')) &&
        topicMatchesFilter(topic, filter) != filterCovers(filter, topic))
        fuzzFailure("a filter that matches a topic but does not cover it", filter + topic);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    decode(inputBytes(data, size));
    return 0;
}
