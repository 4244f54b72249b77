#ifndef LEM_UTIL_RXPTRVECTOR_H
#define LEM_UTIL_RXPTRVECTOR_H

#include <cstddef>
#include <stdexcept>

#include "util/RXVector.h"

// A vector of pointers that, when ownsItems is set, deletes what they point to
// on RemoveAll and on destruction. Entries may be null; deletion skips them.
// Element access by index is bounds-checked. Not copyable: two owners of the
// same items would delete them twice.
template <class T>
class RXPtrVector : public RXVector<T*> {
public:
    explicit RXPtrVector(bool owns = true) : ownsItems(owns ? 1 : 0) {}
    RXPtrVector(const RXPtrVector&) = delete;
    RXPtrVector& operator=(const RXPtrVector&) = delete;
    ~RXPtrVector() override { DeleteItems(); }

    void RemoveAll() override {
        DeleteItems();
        this->clear();
    }

    T*& operator[](std::size_t i) {
        if (i >= this->size()) throw std::out_of_range("invalid vector<T> subscript");
        return std::vector<T*>::operator[](i);
    }
    T* const& operator[](std::size_t i) const {
        if (i >= this->size()) throw std::out_of_range("invalid vector<T> subscript");
        return std::vector<T*>::operator[](i);
    }

    unsigned char ownsItems;

private:
    void DeleteItems() {
        if (!ownsItems) return;
        for (T*& item : static_cast<std::vector<T*>&>(*this)) {
            delete item;
            item = nullptr;
        }
    }
};

#endif
