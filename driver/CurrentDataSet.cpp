#include "driver/CurrentDataSet.h"

CurrentDataSetValues CurrentDataSet;
