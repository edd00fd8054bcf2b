/*
 * Fixes the program version from the build-defined QS_PROGRAM_VERSION; building without it fails.
 */
#include "workspace/identity.h"

#ifndef QS_PROGRAM_VERSION
#error "QS_PROGRAM_VERSION comes from project(VERSION) in CMakeLists.txt"
#endif

const QString Identity::ProgramVersion = QStringLiteral(QS_PROGRAM_VERSION);
