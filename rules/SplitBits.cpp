#include "rules/SplitBits.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LEM_HAVE_PEXT 1
#endif

namespace {

using Word = std::uint64_t;

// Appends bit strings to words, the first bit lowest.
class BitWriter {
public:
    explicit BitWriter(Word* words) : out(words) {}
    // The n low bits of bits (the others 0), n <= 64.
    void Append(Word bits, unsigned n) {
        if (n == 0) return;
        pending |= bits << fill;
        if (fill + n < 64) {
            fill += n;
            return;
        }
        *out++ = pending;
        const unsigned used = 64 - fill;
        pending = used < 64 ? bits >> used : 0;
        fill = fill + n - 64;
    }
    void Finish() {
        if (fill) *out++ = pending;
    }

private:
    Word* out;
    Word pending = 0;
    unsigned fill = 0;
};

// The bits of x at the members of mask, packed from the lowest.
Word ExtractPortable(Word x, Word mask) {
    Word packed = 0;
    for (unsigned k = 0; mask; mask &= mask - 1, ++k) packed |= ((x >> __builtin_ctzll(mask)) & 1) << k;
    return packed;
}

// The mask of the positions of word w below positions.
Word Valid(std::size_t w, unsigned positions) {
    const std::size_t below = positions - 64 * w;
    return below >= 64 ? ~Word(0) : (Word(1) << below) - 1;
}

// The split with extract(x, mask), the bits of x at the members of mask.
template <class Extract>
inline __attribute__((always_inline)) void SplitWith(Extract extract, const Word* set, const Word* mask,
                                                     std::size_t words, unsigned positions, Word* inside,
                                                     Word* outside) {
    BitWriter in(inside), out(outside);
    for (std::size_t w = 0; w < words; ++w) {
        const Word m = mask[w];
        const Word o = ~m & Valid(w, positions);
        in.Append(extract(set[w], m), static_cast<unsigned>(__builtin_popcountll(m)));
        out.Append(extract(set[w], o), static_cast<unsigned>(__builtin_popcountll(o)));
    }
    in.Finish();
    out.Finish();
}

#ifdef LEM_HAVE_PEXT
// The split with the instruction, which only this function may use.
__attribute__((target("bmi2"))) void SplitWithPext(const Word* set, const Word* mask, std::size_t words,
                                                   unsigned positions, Word* inside, Word* outside) {
    SplitWith([](Word x, Word m) __attribute__((target("bmi2"))) { return _pext_u64(x, m); }, set, mask, words,
              positions, inside, outside);
}
#endif

}  // namespace

void SplitBits(const Word* set, const Word* mask, std::size_t words, unsigned positions, Word* inside, Word* outside,
               BitExtract how) {
#ifdef LEM_HAVE_PEXT
    static const bool havePext = __builtin_cpu_supports("bmi2");
    if (how == BitExtract::Fastest && havePext) {
        SplitWithPext(set, mask, words, positions, inside, outside);
        return;
    }
#endif
    (void)how;
    SplitWith(ExtractPortable, set, mask, words, positions, inside, outside);
}
