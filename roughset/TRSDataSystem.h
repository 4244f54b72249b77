#ifndef LEM_ROUGHSET_TRSDATASYSTEM_H
#define LEM_ROUGHSET_TRSDATASYSTEM_H

#include <cstdint>
#include <vector>

#include "isf/AttributeInfo.h"
#include "isf/RGenericParser.h"
#include "isf/TExample.h"
#include "roughset/ObjectSet.h"
#include "util/RXString.h"

// The rough-set view of one information system for one pass: the atoms
// (indiscernibility classes over the condition attributes, numbered from 1 in
// the order of their first example), the concepts (decision classes in the
// order of their values) and their lower and upper approximations, with the
// variable precision thresholds. Takes the descriptor and example arrays over
// from the parser and frees them.
//
// Atoms are found by hashing the condition values, and the per-atom concept
// counts are built once, when the atoms are formed, so that every query costs
// time linear in the examples (or less) however many atoms there are.
//
// An example counts for a concept when its decision value equals the concept
// value exactly, as for the concept objects: a fractional value of a
// continuous decision is a concept of its own, and so are -1 and the missing
// value of a numeric decision. An example whose value is no concept value (a
// missing value of a list decision) counts in its atom's total alone.
class TRSDataSystem {
public:
    // Takes over parser.infos and parser.examples and clears parser.ownsArrays.
    explicit TRSDataSystem(RGenericParser<TExample>& parser);
    TRSDataSystem(const TRSDataSystem&) = delete;
    TRSDataSystem& operator=(const TRSDataSystem&) = delete;
    virtual ~TRSDataSystem();

    // Finds the attribute and builds the concept values. A name that no
    // attribute bears prints "Cannot find %s attribute\n" and ends the process
    // with status 1.
    bool SetDecisionAttribute(const char* name);
    int GetDecisionAttribute() const { return decisionAttribute; }
    int GetConceptCount() const { return static_cast<int>(conceptValues.size()); }
    const double* GetConceptValues() const { return conceptValues.data(); }
    // Exact, case-sensitive match of the whole name; the first match wins; -1
    // when no attribute bears it.
    int FindAttribute(const char* name) const;

    // Records the attributes allowed in atoms and forms the atoms; returns the
    // quality of classification, or -1 while no decision attribute is set.
    // The subset is not copied: the caller keeps it alive.
    float SetAttributeSubset(const ObjectSet& subset);
    int SetVariablePrecision(float alphaValue, float betaValue, bool flag);

    // The examples whose decision value equals concept value i.
    ObjectSet GetConceptObjects(int i) const;
    // The beta-lower approximation of concept i: the atoms whose share of
    // examples counted for i reaches beta.
    ObjectSet GetLowerApproximation(int i) const;
    // The alpha-upper approximation of concept i: the atoms whose share
    // exceeds alpha.
    ObjectSet GetUpperApproximation(int i) const;

    int GetAtomCount() const { return atomCount; }
    // Atom number (1 to atom count) of example i; 0 before atoms are formed.
    int GetAtomOfExample(int i) const { return atomOfExample[i]; }
    int GetExampleCount() const { return exampleCount; }
    int GetAttributeCount() const { return attributeCount; }
    AttributeInfo* GetDescriptors() const { return descriptors; }
    TExample* GetExamples() const { return examples; }

protected:
    int AtomTotal(int atom) const { return atomStart[atom + 1] - atomStart[atom]; }
    // Makes every example of the atom a member of set.
    void AddAtomMembers(ObjectSet& set, int atom) const;
    // True when concept i counts at least one example of the atom.
    bool AtomMeetsConcept(int atom, int i) const;

    std::vector<int> atomOfExample;
    int atomCount = 0;
    int decisionAttribute = -1;
    RXString decisionAttributeName;
    std::vector<double> conceptValues;
    float alpha = 0.0f;
    float beta = 1.0f;
    AttributeInfo* descriptors;
    TExample* examples;
    const ObjectSet* attributeSubset = nullptr;
    int attributeCount;
    int exampleCount;
    bool variablePrecision = false;

    // Members of every atom in row order: examples atomStart[a] up to
    // atomStart[a + 1] of atomMembers belong to atom a (entry 0 is empty).
    std::vector<int> atomStart;
    std::vector<int> atomMembers;

    // The count tables, keyed by concept number.
    bool countsBuilt = false;
    // Goes up whenever the count tables are rebuilt (atoms formed again or a
    // new decision), so that tables derived from them can tell they are stale.
    int countsGeneration = 0;
    // The nonzero counts of each atom, concepts ascending: entries
    // entryStart[a] up to entryStart[a + 1] of entryConcept and entryCount.
    std::vector<int> entryStart;
    std::vector<int> entryConcept;
    std::vector<std::uint32_t> entryCount;
    // The same counts by concept, atoms ascending: entries conceptStart[i] up to
    // conceptStart[i + 1] of conceptAtom and conceptAtomCount.
    std::vector<int> conceptStart;
    std::vector<int> conceptAtom;
    std::vector<std::uint32_t> conceptAtomCount;

private:
    void BuildConceptValues();
    void FormAtoms();
    // The attributes atoms are formed over: those of the subset that give
    // conditions, increasing.
    std::vector<int> AtomAttributes() const;
    // atomStart and atomMembers from atomOfExample, sizes[a] being the size
    // of atom a.
    void GroupAtomMembers(const std::vector<int>& sizes);
    void BuildCountTables();
    // The concept whose value is value exactly; -1 when there is none.
    int ConceptOfDecisionValue(double value) const;
    float QualityOfClassification() const;
    // The atoms whose ratio for concept i passes admit, as a set over examples.
    template <class Admit>
    ObjectSet ApproximationOf(int i, Admit admit) const;
};

#endif
