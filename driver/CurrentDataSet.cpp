/*
 * Holds each thread's CurrentDataSetValues; a scope copies values in when made and resets them
 * when it ends.
 */
#include "driver/CurrentDataSet.h"

namespace {

// One copy per thread, reached from other files only through CurrentDataSet and the scope.
thread_local CurrentDataSetValues values;

}  // namespace

const CurrentDataSetValues& CurrentDataSet() {
    return values;
}

CurrentDataSetScope::CurrentDataSetScope(const CurrentDataSetValues& set) {
    values = set;
}

CurrentDataSetScope::~CurrentDataSetScope() {
    // Resets to the defaults: null pointers and zero counts.
    values = CurrentDataSetValues();
}
