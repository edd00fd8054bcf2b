#pragma once

#include <QWidget>

#include <array>

class QLineEdit;

// An IPv4 row's four one-byte fields side by side, separated by points. The bytes are
// held as typed; the checks before saving judge them.
class AddressFields : public QWidget {
    Q_OBJECT
public:
    // The fields are named "E_" + octetPrefix + "1" ... "4".
    AddressFields(const QString& octetPrefix, QWidget* parent = nullptr);

    QLineEdit* byte(int i) const { return bytes_.at(i); } // 0 is the leftmost byte
    const std::array<QLineEdit*, 4>& bytes() const { return bytes_; }

private:
    std::array<QLineEdit*, 4> bytes_{};
};
