#pragma once

#include "device/start_program.h"
#include "device/update_road.h"
#include "workspace/handover_record.h"

// The update road's last step, for the update dialog and the headless update alike: the
// configuration's hand-over record gets this update (the address, the option, how the updater
// ended and the checksums of the images it was given). Called with the configuration's lock
// held; throws AppError when the record cannot be written (the update itself has happened).
UpdateRecord recordUpdaterRun(const UpdateRoadRequest& request, const StartProgramResult& updater);
