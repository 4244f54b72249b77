/*
 * Releases what an example holds before it changes storage, deleting only its own array or a store
 * it owns.
 */
#include "isf/TExample.h"

TExample::~TExample() {
    FreeValues();
}

void TExample::FreeValues() {
    if (storage == Storage::Own)
        delete[] values;
    else if (storage == Storage::ColumnsOwner)
        delete columns;
    values = nullptr;
    // Back to Own with a null pointer, so a second call deletes nothing.
    storage = Storage::Own;
}

bool TExample::Init(int n) {
    FreeValues();
    values = new double[n > 0 ? n : 0];
    count = n;
    return true;
}

void TExample::ShareColumns(const RColumnStore* store, int r, bool ownsColumns) {
    FreeValues();
    columns = store;
    row = r;
    storage = ownsColumns ? Storage::ColumnsOwner : Storage::Shared;
}
