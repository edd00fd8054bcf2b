#pragma once

#include "monitor/commissioning_record.h"
#include "report/report_data.h"

// What the live monitor saw, as the hand-over report shows it.
CommissioningSummary commissioningSummary(const CommissioningRecord& record);
