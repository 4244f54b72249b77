#include "roughset/TNRSDataSystem.h"

// Placeholder until the boundaries land.
TNRSDataSystem::~TNRSDataSystem() = default;
int TNRSDataSystem::ComputeBoundaries() { return 1; }
ObjectSet TNRSDataSystem::GetBoundaryObjects(int) const { return ObjectSet(exampleCount); }
ObjectSet TNRSDataSystem::GetBoundaryConcepts(int) const { return ObjectSet(GetConceptCount()); }
