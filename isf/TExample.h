#ifndef LEM_ISF_TEXAMPLE_H
#define LEM_ISF_TEXAMPLE_H

#include <cstdint>
#include <cstring>

// The stored value of "?": the 64-bit float nearest to 99999.99. A number
// 99999.99 written in a continuous column is therefore missing too.
constexpr double MissingValue = 99999.99;

// Missing values are recognised by their exact bit pattern, never by a
// tolerance.
inline bool IsMissing(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits == UINT64_C(0x40F869FFD70A3D71);
}

// One example (a row of the information system): the stored value of every
// attribute, indexed by attribute index. Index checks are the caller's affair.
class TExample {
public:
    TExample() = default;
    TExample(const TExample&) = delete;
    TExample& operator=(const TExample&) = delete;
    virtual ~TExample();

    // Allocates count values, left unset. Always true.
    virtual bool Init(int count);
    // Reads its count values from row, a part of a block of many rows, instead
    // of values of its own; the example that is given ownsBlock frees the
    // whole block (allocated with malloc) when it goes.
    void ShareValues(double* row, int count, bool ownsBlock);

    void SetValue(int i, double value) { values[i] = value; }
    double& GetValue(int i) { return values[i]; }
    double GetValue(int i) const { return values[i]; }
    int Count() const { return count; }

private:
    void FreeValues();

    double* values = nullptr;
    int count = 0;
    enum class Storage : unsigned char { Own, SharedBlock, BlockOwner } storage = Storage::Own;
};

#endif
