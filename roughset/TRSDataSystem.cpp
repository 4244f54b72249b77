#include "roughset/TRSDataSystem.h"

// Placeholder until the data system lands.
TRSDataSystem::TRSDataSystem(RGenericParser<TExample>& parser)
    : descriptors(parser.infos), examples(parser.examples), attributeCount(parser.attributeCount),
      exampleCount(parser.exampleCount) {
    parser.ownsArrays = 0;
}
TRSDataSystem::~TRSDataSystem() {
    delete[] descriptors;
    delete[] examples;
}
bool TRSDataSystem::SetDecisionAttribute(const char*) { return true; }
int TRSDataSystem::FindAttribute(const char*) const { return -1; }
float TRSDataSystem::SetAttributeSubset(const ObjectSet&) { return -1.0f; }
int TRSDataSystem::SetVariablePrecision(float a, float b, bool flag) {
    alpha = a;
    beta = b;
    variablePrecision = flag;
    return 0;
}
ObjectSet TRSDataSystem::GetConceptObjects(int) const { return ObjectSet(exampleCount); }
ObjectSet TRSDataSystem::GetLowerApproximation(int) const { return ObjectSet(exampleCount); }
ObjectSet TRSDataSystem::GetUpperApproximation(int) const { return ObjectSet(exampleCount); }
