/*
 * Builds a position set that is never changed afterwards, in one of two forms, and answers every
 * query on either. A set is kept as a sorted member list when members × 32 is at most the size,
 * and as an ObjectSet otherwise. The list-taking constructor always goes through Choose, while an
 * ObjectSet passed in is copied as it stands when dense. Every query first branches on listed.
 */
#include "rules/RCompactSet.h"

#include <algorithm>

RCompactSet::RCompactSet(unsigned setSize) : size(setSize) {}

RCompactSet::RCompactSet(const ObjectSet& set) : size(set.Size()) {
    // A dense set stays as it is; only a sparse one is listed.
    if (static_cast<std::size_t>(set.Count()) * 32 > set.Size()) {
        listed = false;
        bits = set;
        count = set.Count();
        return;
    }
    // The sparse case gathers the members into a list, and IsMember's binary search requires that
    // list to be ascending.
    std::vector<unsigned> list;
    list.reserve(set.Count());
    set.ForEachMember([&](unsigned m) { list.push_back(m); });
    Choose(std::move(list));
}

RCompactSet::RCompactSet(unsigned setSize, std::vector<unsigned> list) : size(setSize) {
    Choose(std::move(list));
}

void RCompactSet::Choose(std::vector<unsigned> list) {
    count = static_cast<unsigned>(list.size());
    // At most one member per 32 positions is listed. For example, 10 positions with members {1, 2,
    // 9} give 96 > 10, so they go to bits. An empty set is always listed, since 0 <= size.
    if (static_cast<std::size_t>(count) * 32 <= size) {
        listed = true;
        members = std::move(list);
        // Spare capacity is let go because the set is kept unchanged from here on.
        members.shrink_to_fit();
        return;
    }
    listed = false;
    bits = ObjectSet(size);
    for (unsigned m : list) bits.Add(m);
}

bool RCompactSet::IsMember(unsigned position) const {
    // Only the bits form needs the size guard; in the list form, a position past the size is
    // simply not found.
    if (!listed) return position < size && bits.IsMember(position);
    return std::binary_search(members.begin(), members.end(), position);
}

unsigned RCompactSet::IntersectionCount(const ObjectSet& other) const {
    if (!listed) return bits.IntersectionCount(other);
    unsigned n = 0;
    // Members at or beyond other's size count as outside other.
    for (unsigned m : members)
        if (m < other.Size() && other.IsMember(m)) ++n;
    return n;
}

bool RCompactSet::IsEqual(const ObjectSet& other) const {
    if (size != other.Size()) return false;
    if (!listed) return bits.IsEqual(other);
    // With the sizes already equal, equal counts plus a full intersection mean the same members.
    return count == other.Count() && IntersectionCount(other) == count;
}

ObjectSet RCompactSet::ToObjectSet() const {
    if (!listed) return bits;
    ObjectSet set(size);
    for (unsigned m : members) set.Add(m);
    return set;
}

void RCompactSet::Print(std::FILE* file) const {
    std::fputc('{', file);
    bool first = true;
    ForEachMember([&](unsigned position) {
        // Positions are zero-based inside and written one-based, so member 0 prints as 1.
        std::fprintf(file, first ? "%u" : ", %u", position + 1);
        first = false;
    });
    std::fputc('}', file);
}
