#ifndef LEM_ROUGHSET_TNRSDATASYSTEM_H
#define LEM_ROUGHSET_TNRSDATASYSTEM_H

#include <vector>

#include "roughset/TRSDataSystem.h"

// The data system with boundary classes: groups of atoms that lie in no single
// concept and meet the same set of concepts, numbered from 1 in the order of
// their lowest atom. They are the goals of the approximate rules.
class TNRSDataSystem : public TRSDataSystem {
public:
    using TRSDataSystem::TRSDataSystem;
    ~TNRSDataSystem() override;

    // Groups the atoms; returns one more than the number of boundary classes.
    int ComputeBoundaries();
    // The examples of boundary class k (1 to count - 1).
    ObjectSet GetBoundaryObjects(int k) const;
    // The concepts that boundary class k meets, as a set over concept numbers.
    ObjectSet GetBoundaryConcepts(int k) const;

private:
    int boundaryCount = 0;
    std::vector<int> classOfAtom;   // per atom: 0 definite, k >= 1 boundary class k
};

#endif
