#ifndef LEM_RULES_RCOMPACTSET_H
#define LEM_RULES_RCOMPACTSET_H

#include <cstdio>
#include <vector>

#include "roughset/ObjectSet.h"

// A set of positions that never changes once made, kept in whichever form is
// smaller: a sorted list of its members when they are few against the size,
// an object set otherwise. The blocks of finished rules are kept this way, so
// that a rule set of many small rules over a large table costs memory by its
// members, not by rules times examples.
class RCompactSet {
public:
    // The empty set over size positions.
    explicit RCompactSet(unsigned size = 0);
    explicit RCompactSet(const ObjectSet& set);
    // members: ascending positions below size, each once.
    RCompactSet(unsigned size, std::vector<unsigned> members);

    unsigned Count() const { return count; }
    unsigned Size() const { return size; }
    bool IsEmpty() const { return count == 0; }
    bool IsMember(unsigned position) const;
    // |this ∩ other|; other has the same size.
    unsigned IntersectionCount(const ObjectSet& other) const;
    bool IsEqual(const ObjectSet& other) const;
    ObjectSet ToObjectSet() const;
    // Writes the members as one-based numbers, as ObjectSet::Print does.
    void Print(std::FILE* file) const;

    // Calls visit(position) for every member in ascending order.
    template <class Visit>
    void ForEachMember(Visit visit) const {
        if (listed) {
            for (unsigned m : members) visit(m);
        } else {
            bits.ForEachMember(visit);
        }
    }

private:
    // Keeps the members as a list when that takes less room than the bits.
    void Choose(std::vector<unsigned> list);

    unsigned size;
    unsigned count = 0;
    bool listed = true;
    std::vector<unsigned> members;  // when listed
    ObjectSet bits;                 // otherwise
};

#endif
