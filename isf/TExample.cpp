#include "isf/TExample.h"

#include <cstdlib>

TExample::~TExample() {
    FreeValues();
}

void TExample::FreeValues() {
    if (storage == Storage::Own)
        delete[] values;
    else if (storage == Storage::BlockOwner)
        std::free(values);
    values = nullptr;
}

bool TExample::Init(int n) {
    FreeValues();
    values = new double[n > 0 ? n : 0];
    count = n;
    storage = Storage::Own;
    return true;
}

void TExample::ShareValues(double* row, int n, bool ownsBlock) {
    FreeValues();
    values = row;
    count = n;
    storage = ownsBlock ? Storage::BlockOwner : Storage::SharedBlock;
}
