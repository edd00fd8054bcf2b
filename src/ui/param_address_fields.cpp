/*
 * Builds a row of four fixed-width line edits for the bytes of an IPv4 address, with a narrow
 * point label between neighbours and a stretch after the last, so the fields stay at the left. The
 * fields are kept in bytes_ from left to right for callers to read and fill.
 */
#include "ui/param_address_fields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int ByteWidth = 40;
}

AddressFields::AddressFields(const QString& octetPrefix, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            auto* point = new QLabel(QStringLiteral("."), this);
            point->setObjectName(QStringLiteral("point%1").arg(i));
            point->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            point->setFixedWidth(6);
            layout->addWidget(point);
        }
        auto* byte = new QLineEdit(this);
        // With octetPrefix "IP" the fields are named E_IP1 to E_IP4, numbered from 1.
        byte->setObjectName(QStringLiteral("E_%1%2").arg(octetPrefix).arg(i + 1));
        byte->setFixedWidth(ByteWidth);
        byte->setAlignment(Qt::AlignCenter);
        layout->addWidget(byte);
        bytes_[i] = byte;
    }
    layout->addStretch(1);
}
