#pragma once

#include <QAbstractButton>

// A flat button with a picture and an optional left-aligned caption, as the main window's
// steps and icon buttons use it. The hint is the tool tip. The focus mark (a dashed ring
// inside the frame) differs from the hover mark (a tinted fill and a blue frame), so that the
// keyboard's place shows while the pointer rests on another button.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(const QPixmap& picture, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Enter and Return press the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap picture_;
    bool hovered_ = false;
};
