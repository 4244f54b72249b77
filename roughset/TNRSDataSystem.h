#ifndef LEM_ROUGHSET_TNRSDATASYSTEM_H
#define LEM_ROUGHSET_TNRSDATASYSTEM_H

#include <vector>

#include "roughset/TRSDataSystem.h"

// The data system with boundary classes: groups of atoms that lie in no single
// concept and meet the same set of concepts, numbered from 1 in the order of
// their lowest atom. They are the goals of the approximate rules. Class 0
// holds the definite atoms, those whose examples all count for one concept.
//
// Classes are opened in atom order: an atom that is not definite opens a new
// class unless an earlier atom meeting the same concepts already opened one,
// and once a class is open every later atom meeting the same concepts joins
// it, even an atom that would be definite on its own.
class TNRSDataSystem : public TRSDataSystem {
public:
    using TRSDataSystem::TRSDataSystem;
    ~TNRSDataSystem() override;

    // Groups the atoms; returns one more than the number of boundary classes.
    // Needs the atoms formed. Forming the atoms again or setting another
    // decision discards the classes until this runs again.
    int ComputeBoundaries();
    // The examples of boundary class k (1 to count - 1); class 0 gives the
    // definite atoms' examples; other numbers, or no boundaries computed yet,
    // give the empty set.
    ObjectSet GetBoundaryObjects(int k) const;
    // The concepts that boundary class k meets, as a set over concept numbers;
    // empty when no atom has class k.
    ObjectSet GetBoundaryConcepts(int k) const;

    // Class of atom a (0 definite, k >= 1 boundary class k); -1 before
    // ComputeBoundaries.
    int GetClassOfAtom(int a) const;

private:
    // True when the classes were computed from the current count tables.
    bool BoundariesCurrent() const { return boundariesGeneration == countsGeneration && !classStart.empty(); }

    int boundariesGeneration = -1;
    int boundaryCount = 0;
    std::vector<int> classOfAtom;   // per atom: 0 definite, k >= 1 boundary class k
    // Atoms of every class, ascending: entries classStart[k] up to
    // classStart[k + 1] of classAtoms belong to class k.
    std::vector<int> classStart;
    std::vector<int> classAtoms;
};

#endif
