#pragma once

#include "compare/configuration_diff.h"

#include <QString>

struct ImageContents;

// What differs between two sets of device images, read back (image_reader): the parameters
// they keep and their rules, field by field in the columns of a rules export. Secrets only
// as a fact. Rules are compared row by row; a row that only one side has is added or removed.
ConfigurationDiff compareImageContents(const ImageContents& left, const ImageContents& right);

// A configuration against images taken from elsewhere: the configuration is compiled in
// memory (nothing is written) and read back, then compared with bank1.bin and bank2.bin of
// imagesDir. Throws AppError when the configuration cannot be compiled or an image cannot be
// read or is damaged.
ConfigurationDiff compareWithImages(const QString& configurationDir, const QString& imagesDir);

// Whether dir holds image files of its own (bank1.bin or bank2.bin), as a folder of images
// does and a configuration folder never does (its images lie in bin).
bool isImagesFolder(const QString& dir);
