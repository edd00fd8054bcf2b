#pragma once

#include "params/comm_params.h"

#include <QString>
#include <optional>

class TextTable;

// The checks run before ParGen.xml is written, in their fixed order. Each reads a field
// as a decimal integer (any other text, the empty one included, counts as -1) and wants
// it within a closed range.

// The first check that fails: the element it reads and its message, fetched from the text
// table at that moment; nothing when every check that applies passes.
struct ParamFailure {
    QString element;
    QString message;
};
std::optional<ParamFailure> firstParamFailure(const CommParams& values, const TextTable& texts);
// The message of the first check that fails.
std::optional<QString> paramCheckFailure(const CommParams& values, const TextTable& texts);
