#ifndef LEM_UTIL_RXVECTOR_H
#define LEM_UTIL_RXVECTOR_H

#include <vector>

// The program's vector: a standard vector with a virtual destructor and two
// virtual operations, so that derived vectors (owning pointer vectors, the
// object sets over bits) can change what emptying means. The unsigned char
// specialisation is the object set of the rough-set module.
template <class T>
class RXVector : public std::vector<T> {
public:
    using std::vector<T>::vector;
    RXVector() = default;
    RXVector(const RXVector&) = default;
    RXVector(RXVector&&) = default;
    RXVector& operator=(const RXVector&) = default;
    RXVector& operator=(RXVector&&) = default;
    virtual ~RXVector() = default;

    // Erases every element.
    virtual void RemoveAll() { this->clear(); }
    // Shrinks the capacity to the element count; the contents stay.
    virtual void Compact() { this->shrink_to_fit(); }
};

#endif
