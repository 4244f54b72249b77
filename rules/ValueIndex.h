#ifndef LEM_RULES_VALUEINDEX_H
#define LEM_RULES_VALUEINDEX_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rules/BuildCandidates.h"

// The indexes given to the values of one attribute, told apart by exact
// comparison: a short list searched in order while the attribute has few
// values (the usual case, and faster than hashing), a hash map once it has
// many. A value unequal to itself (not a number) is never added and never
// found. Reading (Find) from several threads at once is safe.
class ValueIndex {
public:
    // The index of value, or NoCandidate.
    unsigned Find(double value) const {
        if (many.empty()) {
            for (const auto& entry : few)
                if (entry.first == value) return entry.second;
            return NoCandidate;
        }
        const auto it = many.find(value);
        return it == many.end() ? NoCandidate : it->second;
    }
    // Adds value with index next unless present; returns its index.
    unsigned Add(double value, unsigned next) {
        const unsigned found = Find(value);
        if (found != NoCandidate) return found;
        if (many.empty() && few.size() < FewValues) {
            few.emplace_back(value, next);
        } else {
            if (many.empty()) many.insert(few.begin(), few.end());
            many.emplace(value, next);
        }
        return next;
    }
    bool IsEmpty() const { return few.empty(); }

private:
    // Hashes a value consistently with ==: both zeros hash alike. NaN never
    // goes into a map (it equals nothing, not even itself).
    struct ValueHash {
        std::size_t operator()(double value) const {
            if (value == 0) value = 0.0;
            std::uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            bits ^= bits >> 33;
            bits *= UINT64_C(0xff51afd7ed558ccd);
            bits ^= bits >> 33;
            return static_cast<std::size_t>(bits);
        }
    };

    static constexpr std::size_t FewValues = 16;
    std::vector<std::pair<double, unsigned>> few;
    std::unordered_map<double, unsigned, ValueHash> many;
};

#endif
