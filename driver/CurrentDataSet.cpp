#include "driver/CurrentDataSet.h"

thread_local CurrentDataSetValues CurrentDataSet{};
