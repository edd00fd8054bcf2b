#pragma once

#include <QWidget>

#include <array>

class QLineEdit;

// An IPv4 row's four one-byte fields side by side, separated by points. The bytes are
// held as typed; the checks before saving judge them. A dotted address pasted into any of
// the fields fills all four.
class AddressFields : public QWidget {
    Q_OBJECT
public:
    // The fields are named "E_" + octetPrefix + "1" ... "4".
    AddressFields(const QString& octetPrefix, QWidget* parent = nullptr);

    QLineEdit* byte(int i) const { return bytes_.at(i); } // 0 is the leftmost byte
    const std::array<QLineEdit*, 4>& bytes() const { return bytes_; }

    // Fills the four fields from "a.b.c.d" (each part one to three digits); false, and
    // nothing changed, for any other text.
    bool pasteAddress(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLineEdit*, 4> bytes_{};
};
