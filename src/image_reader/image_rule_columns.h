#pragma once

#include "image_reader/image_contents.h"

#include <QStringList>

// The columns of a rules export (the attribute names of MQTT_Set_Topic.xml) that the images
// keep, and a rule's value in each as the export writes it: check boxes "Y" or "N", the data
// type by name, numbers in decimal; Time empty unless the rule is timed.
QStringList imagePublishColumns();
QStringList imageSubscribeColumns();
QStringList imageRuleFields(const ImagePublishRule& rule);
QStringList imageRuleFields(const ImageSubscribeRule& rule);
