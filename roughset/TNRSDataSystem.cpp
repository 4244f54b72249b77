/*
 * Groups the atoms of the data system into boundary classes by the set of concepts each atom
 * meets, and answers which examples and concepts belong to a class. ComputeBoundaries reads the
 * per-atom count entries built by the base class and stamps its result with the current counts
 * generation. It lays the classes out as a start table over one list of atoms. The queries give -1
 * or empty sets once the counts have been rebuilt since.
 */
#include "roughset/TNRSDataSystem.h"

#include <string_view>
#include <unordered_map>

TNRSDataSystem::~TNRSDataSystem() = default;

// Class 0 is reserved for the definite atoms, so boundary numbering starts at 1. Index 0 of
// classOfAtom has no atom and stays -1. Without count tables every atom keeps -1, and only an
// empty class 0 is laid out.
int TNRSDataSystem::ComputeBoundaries() {
    boundariesGeneration = countsGeneration;
    classOfAtom.assign(atomCount + 1, -1);
    boundaryCount = 1;
    if (countsBuilt) {
        // The concepts an atom meets are those of its nonzero counts, stored
        // in ascending order; their bytes name the pattern.
        std::unordered_map<std::string_view, int> classOfPattern;
        // The lookup comes before the definite test, so a definite atom joins a class already
        // opened for its concept. Atoms meeting no concept share the empty pattern. The views
        // borrow entryConcept's storage, which stays unchanged while the map lives. Example: atoms
        // meeting {p, q}, only {p} wholly, {p, q} and {p, r} get classes 1, 0, 1 and 2, and the
        // function returns 3.
        for (int a = 1; a <= atomCount; ++a) {
            const int first = entryStart[a], last = entryStart[a + 1];
            const bool definite = last - first == 1 && static_cast<int>(entryCount[first]) == AtomTotal(a);
            const std::string_view pattern(reinterpret_cast<const char*>(entryConcept.data() + first),
                                           static_cast<std::size_t>(last - first) * sizeof(int));
            auto found = classOfPattern.find(pattern);
            if (found != classOfPattern.end()) {
                classOfAtom[a] = found->second;
            } else if (definite) {
                classOfAtom[a] = 0;
            } else {
                classOfAtom[a] = boundaryCount;
                classOfPattern.emplace(pattern, boundaryCount++);
            }
        }
    }

    // Counting sort: tally each class, turn the tallies into start offsets, then place the atoms
    // in ascending order. This makes classAtoms[classStart[k]] the lowest atom of class k. In the
    // example above, classStart is {0, 1, 3, 4} and classAtoms is {2, 1, 3, 4}.
    classStart.assign(boundaryCount + 1, 0);
    for (int a = 1; a <= atomCount; ++a)
        if (classOfAtom[a] >= 0) ++classStart[classOfAtom[a] + 1];
    for (int k = 0; k < boundaryCount; ++k) classStart[k + 1] += classStart[k];
    classAtoms.assign(classStart[boundaryCount], 0);
    std::vector<int> next(classStart.begin(), classStart.end() - 1);
    for (int a = 1; a <= atomCount; ++a)
        if (classOfAtom[a] >= 0) classAtoms[next[classOfAtom[a]]++] = a;
    return boundaryCount;
}

int TNRSDataSystem::GetClassOfAtom(int a) const {
    if (!BoundariesCurrent() || a < 0 || a > atomCount) return -1;
    return classOfAtom[a];
}

ObjectSet TNRSDataSystem::GetBoundaryObjects(int k) const {
    ObjectSet result(static_cast<unsigned>(exampleCount > 0 ? exampleCount : 0));
    if (!BoundariesCurrent() || k < 0 || k >= static_cast<int>(classStart.size()) - 1) return result;
    for (int n = classStart[k]; n < classStart[k + 1]; ++n) AddAtomMembers(result, classAtoms[n]);
    return result;
}

ObjectSet TNRSDataSystem::GetBoundaryConcepts(int k) const {
    ObjectSet result(static_cast<unsigned>(GetConceptCount()));
    if (!BoundariesCurrent() || k < 0 || k >= static_cast<int>(classStart.size()) - 1 ||
        classStart[k] == classStart[k + 1])
        return result;
    // The atoms of one class meet the same concepts; the lowest stands for all.
    const int atom = classAtoms[classStart[k]];
    for (int i = 0; i < GetConceptCount(); ++i)
        if (AtomMeetsConcept(atom, i)) result.Add(static_cast<unsigned>(i));
    return result;
}
