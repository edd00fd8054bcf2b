#pragma once

#include "params/comm_params.h"

// Every value different from its default and still passing the parameter checks: text with
// markup characters and trailing blanks, pick lists at their last entry, the checked numbers
// at the ends of their ranges, a few values longer than the editor lets one type. `unchosen`
// leaves every pick list of kind index without a choice.
CommParams unusualCommParams(bool unchosen);
