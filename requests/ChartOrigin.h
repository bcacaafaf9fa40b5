#pragma once
// What the chart on show was made from, as a workbook export tells it: the request that drew it,
// the source form's date range, and the form its values are written in.
#include "control/model/ChartOrigin.h"

namespace kg::requests {

// Asks the source form for its date range now; a form without date pickers, or one that fails to
// answer, gives none (the workbook is written all the same).
control::ChartOrigin chartOrigin();

}  // namespace kg::requests
