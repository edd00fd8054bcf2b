#pragma once

#include <QPixmap>

// The pictures of the main window's buttons and the about box, drawn rather than loaded.
enum class Picture {
    NewConfiguration,
    OpenConfiguration,
    Communication,
    MqttTopics,
    GsdFile,
    UpdateDevice,
    Information,
    Options,
    Close,
    MakerLogo,
};

// A square picture of `size` pixels (the logo is twice as wide as high).
QPixmap drawPicture(Picture picture, int size);
