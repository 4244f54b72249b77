#ifndef LEM_ROUGHSET_TRSDATASYSTEM_H
#define LEM_ROUGHSET_TRSDATASYSTEM_H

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
    int FindAttribute(const char* name) const;

    // Records the attributes allowed in atoms and forms the atoms; returns the
    // quality of classification, or -1 while no decision attribute is set.
    float SetAttributeSubset(const ObjectSet& subset);
    int SetVariablePrecision(float alphaValue, float betaValue, bool flag);

    // The examples whose decision value equals concept value i.
    ObjectSet GetConceptObjects(int i) const;
    // The beta-lower approximation of concept i.
    ObjectSet GetLowerApproximation(int i) const;
    // The alpha-upper approximation of concept i.
    ObjectSet GetUpperApproximation(int i) const;

    int GetAtomCount() const { return atomCount; }
    // Atom number (1 to atom count) of example i.
    int GetAtomOfExample(int i) const { return atomOfExample[i]; }
    int GetExampleCount() const { return exampleCount; }
    int GetAttributeCount() const { return attributeCount; }
    AttributeInfo* GetDescriptors() const { return descriptors; }
    TExample* GetExamples() const { return examples; }

protected:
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
};

#endif
