/*
 * Gets a goal's sets from the data system only when asked: an exact goal covers its concept's
 * lower approximation and is measured against the whole concept, while an approximate goal uses
 * its boundary class for both. ListGoals makes one goal per concept, then, unless variable
 * precision is on, adds the boundary classes.
 */
#include "rules/Goal.h"

ObjectSet Goal::Objects() const {
    return exact ? data->GetLowerApproximation(number) : data->GetBoundaryObjects(number);
}

ObjectSet Goal::Reference() const {
    return exact ? data->GetConceptObjects(number) : data->GetBoundaryObjects(number);
}

ObjectSet Goal::Concepts() const {
    if (!exact) return data->GetBoundaryConcepts(number);
    // A set over concept numbers that holds only this concept.
    ObjectSet concept(static_cast<unsigned>(data->GetConceptCount()));
    concept.Add(static_cast<unsigned>(number));
    return concept;
}

GoalList ListGoals(TNRSDataSystem& data, bool variablePrecision) {
    GoalList goals;
    for (int i = 0; i < data.GetConceptCount(); ++i) goals.exact.emplace_back(data, true, i);
    if (variablePrecision) return goals;
    const int boundaryCount = data.ComputeBoundaries();
    // Classes are numbered 1 to count - 1, so a count of 3 gives classes 1 and 2, and a count of 1
    // or less gives no approximate part.
    goals.approximatePart = boundaryCount > 1;
    for (int k = 1; k < boundaryCount; ++k) goals.approximate.emplace_back(data, false, k);
    return goals;
}

CurrentDataSetValues DataSetValues(const TRSDataSystem& data) {
    CurrentDataSetValues values{};
    values.examples = data.GetExamples();
    values.attributeCount = data.GetAttributeCount();
    values.descriptors = data.GetDescriptors();
    values.exampleCount = data.GetExampleCount();
    values.conceptCount = data.GetConceptCount();
    values.conceptValues = data.GetConceptValues();
    return values;
}
