#include "isf/TExample.h"

TExample::~TExample() {
    delete[] values;
}

bool TExample::Init(int n) {
    delete[] values;
    values = new double[n > 0 ? n : 0];
    count = n;
    return true;
}
