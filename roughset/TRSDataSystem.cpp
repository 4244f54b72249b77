/*
 * Builds the rough-set view of a parsed table. It partitions the examples into atoms of equal
 * condition values, counts per atom how many examples fall under each decision value (concept),
 * and derives lower and upper approximations and the quality of classification from those counts.
 * The decision must be set first, since that lists the concepts. SetAttributeSubset then forms
 * atoms by hashing rows and builds the count tables, kept both by atom and by concept. Each
 * rebuild of the counts bumps a generation number that derived data compares against. The example
 * and descriptor arrays are taken over from the parser and freed here.
 */
#include "roughset/TRSDataSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "util/EndRun.h"
#include "util/PassOutput.h"

namespace {

// The bit pattern of a value for hashing. -0.0 and +0.0 compare equal, so they
// must hash alike.
std::uint64_t HashBits(double value) {
    if (value == 0.0) value = 0.0;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Mixes the accumulated hash before use. FormAtoms takes the slot index from its low bits and the
// tag from its high 32 bits.
std::uint64_t Finish(std::uint64_t h) {
    h ^= h >> 30;
    h *= UINT64_C(0xBF58476D1CE4E5B9);
    h ^= h >> 27;
    h *= UINT64_C(0x94D049BB133111EB);
    h ^= h >> 31;
    return h;
}

// The hash of a row's values of the attributes conditions.
std::uint64_t RowHash(const TExample& row, const std::vector<int>& conditions) {
    // Seeded with the number of conditions, then folds in the values in condition order. Rows
    // equal under == on every condition therefore get equal hashes.
    std::uint64_t h = conditions.size();
    for (int j : conditions) {
        h = (h ^ HashBits(row.GetValue(j))) * UINT64_C(0x9E3779B97F4A7C15);
        h ^= h >> 29;
    }
    return Finish(h);
}

}  // namespace

// The parser's arrays are taken over, not copied. Clearing ownsArrays leaves their release to this
// destructor.
TRSDataSystem::TRSDataSystem(RGenericParser<TExample>& parser)
    : atomOfExample(parser.exampleCount > 0 ? parser.exampleCount : 0, 0),
      descriptors(parser.infos),
      examples(parser.examples),
      attributeCount(parser.attributeCount),
      exampleCount(parser.exampleCount) {
    parser.ownsArrays = 0;
}

TRSDataSystem::~TRSDataSystem() {
    delete[] descriptors;
    delete[] examples;
}

int TRSDataSystem::FindAttribute(const char* name) const {
    return ::FindAttribute(descriptors, attributeCount, name ? name : "");
}

// An unknown name writes a message and calls EndRun(1). The counts are rebuilt only when atoms
// already exist, that is when FormAtoms has filled atomStart; before that, SetAttributeSubset
// builds them.
bool TRSDataSystem::SetDecisionAttribute(const char* name) {
    if (!name) name = "";
    const int index = FindAttribute(name);
    if (index < 0) {
        WriteOutput(stdout, std::string("Cannot find ") + name + " attribute\n");
        EndRun(1);
    }
    decisionAttribute = index;
    decisionAttributeName = name;
    BuildConceptValues();
    // A new decision changes what every atom counts.
    if (atomStart.size() > 0) BuildCountTables();
    return true;
}

// For a list kind, concept i is value code i. Otherwise the set of bit patterns, with -0.0 folded
// into +0.0, makes 0.0 and -0.0 one concept. Example: values 2, -1, 2, 0.5 give the concepts {-1,
// 0.5, 2}.
void TRSDataSystem::BuildConceptValues() {
    conceptValues.clear();
    const AttributeInfo& info = descriptors[decisionAttribute];
    if (IsListKind(info.GetKind())) {
        // Every declared value is a concept, used or not.
        for (int v = 0; v < info.ValueCount(); ++v) conceptValues.push_back(v);
        return;
    }
    // Distinct values in order of first appearance, then sorted. Stored values
    // are never NaN, so equality of doubles is an equivalence.
    std::unordered_set<std::uint64_t> seen;
    for (int e = 0; e < exampleCount; ++e) {
        const double value = examples[e].GetValue(decisionAttribute);
        if (seen.insert(HashBits(value)).second) conceptValues.push_back(value);
    }
    std::sort(conceptValues.begin(), conceptValues.end());
}

// Only stores the thresholds. The approximations and the quality read them at call time, so no
// tables need rebuilding.
int TRSDataSystem::SetVariablePrecision(float alphaValue, float betaValue, bool flag) {
    alpha = alphaValue;
    beta = betaValue;
    variablePrecision = flag;
    return 0;
}

// Returns -1 before a decision is set. Only the address of subset is kept, so the caller's set
// must outlive any later FormAtoms. Atoms come first because the count tables are indexed by them.
float TRSDataSystem::SetAttributeSubset(const ObjectSet& subset) {
    if (decisionAttribute < 0) return -1.0f;
    attributeSubset = &subset;
    FormAtoms();
    BuildCountTables();
    return QualityOfClassification();
}

// An attribute is used when GivesConditions accepts it and it is a member of the subset; indices
// past the subset's size are left out.
std::vector<int> TRSDataSystem::AtomAttributes() const {
    std::vector<int> conditions;
    for (int j = 0; j < attributeCount; ++j) {
        const AttributeInfo& info = descriptors[j];
        const bool inSubset =
            static_cast<unsigned>(j) < attributeSubset->Size() && attributeSubset->IsMember(static_cast<unsigned>(j));
        if (GivesConditions(info) && inSubset) conditions.push_back(j);
    }
    return conditions;
}

void TRSDataSystem::FormAtoms() {
    const std::vector<int> conditions = AtomAttributes();

    // Open addressing over the first example of each atom, at most half full.
    // A slot keeps the upper half of the row's hash to skip most comparisons.
    struct Slot {
        std::uint32_t tag;
        int first;  // first example of the atom; -1 for an empty slot
    };
    const std::size_t rows = exampleCount > 0 ? static_cast<std::size_t>(exampleCount) : 0;
    // The capacity is the smallest power of two, at least 16, that is also at least twice the
    // rows. The table is then at most half full, so every probe reaches an empty slot, and the
    // mask replaces a modulo. Example: 20 rows give 64 slots and mask 63.
    std::size_t capacity = 16;
    while (capacity < 2 * rows) capacity *= 2;
    const std::size_t mask = capacity - 1;
    std::vector<Slot> slots(capacity, Slot{0, -1});

    // The same == that the hash is built to agree with, so rows grouped here have always hashed
    // alike.
    auto sameRow = [&](const TExample& a, const TExample& b) {
        for (int j : conditions)
            if (!(a.GetValue(j) == b.GetValue(j))) return false;
        return true;
    };

    // sizes[0] is a placeholder, so sizes[a] is the size of atom a.
    atomCount = 0;
    std::vector<int> sizes(1, 0);
    for (int e = 0; e < exampleCount; ++e) {
        const TExample& row = examples[e];
        const std::uint64_t h = RowHash(row, conditions);
        const std::uint32_t tag = static_cast<std::uint32_t>(h >> 32);
        std::size_t position = h & mask;
        int atom = 0;
        // Linear probing. A matching tag is confirmed by comparing rows, since different rows can
        // share a tag. The slot holds the atom's first example, whose atom number is already
        // recorded.
        while (slots[position].first >= 0) {
            const Slot& slot = slots[position];
            if (slot.tag == tag && sameRow(examples[slot.first], row)) {
                atom = atomOfExample[slot.first];
                break;
            }
            position = (position + 1) & mask;
        }
        // No match: the empty slot where probing stopped takes this row as the first of a new
        // atom, numbered from 1 in row order.
        if (atom == 0) {
            atom = ++atomCount;
            slots[position] = Slot{tag, e};
            sizes.push_back(0);
        }
        atomOfExample[e] = atom;
        ++sizes[atom];
    }

    GroupAtomMembers(sizes);
}

// Counting sort: atomStart[a] up to atomStart[a + 1] bounds the members of atom a, and entries 0
// and 1 are both 0 since atoms start at 1. Example: rows in atoms 1, 2, 1 give sizes {0, 2, 1},
// atomStart {0, 0, 2, 3} and atomMembers {0, 2, 1}.
void TRSDataSystem::GroupAtomMembers(const std::vector<int>& sizes) {
    // Group the examples by atom, keeping row order within each atom.
    const std::size_t rows = exampleCount > 0 ? static_cast<std::size_t>(exampleCount) : 0;
    atomStart.assign(atomCount + 2, 0);
    for (int a = 1; a <= atomCount; ++a) atomStart[a + 1] = atomStart[a] + sizes[a];
    atomMembers.assign(rows, 0);
    std::vector<int> next(atomStart.begin(), atomStart.end() - 1);
    for (int e = 0; e < exampleCount; ++e) atomMembers[next[atomOfExample[e]]++] = e;
}

int TRSDataSystem::ConceptOfDecisionValue(double value) const {
    // Concept values are ascending and distinct, and stored values are never
    // NaN.
    auto it = std::lower_bound(conceptValues.begin(), conceptValues.end(), value);
    // Gives -1 when the value is not among the concepts; BuildCountTables then counts that example
    // under no concept.
    if (it == conceptValues.end() || !(*it == value)) return -1;
    return static_cast<int>(it - conceptValues.begin());
}

// entryConcept is kept ascending within each atom; AtomMeetsConcept's binary search and the
// patterns of ComputeBoundaries rely on that. Resetting only the touched tallies keeps the work
// per atom in proportion to its members. Examples whose value is no concept are skipped, so an
// atom's entries can sum to less than its size.
void TRSDataSystem::BuildCountTables() {
    const int conceptCount = GetConceptCount();

    // Per atom: tally the concepts of its members, then keep the nonzero ones.
    entryStart.assign(atomCount + 2, 0);
    entryConcept.clear();
    entryCount.clear();
    std::vector<std::uint32_t> tally(static_cast<std::size_t>(conceptCount), 0);
    std::vector<int> touched;
    for (int a = 1; a <= atomCount; ++a) {
        touched.clear();
        for (int m = atomStart[a]; m < atomStart[a + 1]; ++m) {
            const int i = ConceptOfDecisionValue(examples[atomMembers[m]].GetValue(decisionAttribute));
            if (i < 0) continue;
            if (tally[i]++ == 0) touched.push_back(i);
        }
        std::sort(touched.begin(), touched.end());
        for (int i : touched) {
            entryConcept.push_back(i);
            entryCount.push_back(tally[i]);
            tally[i] = 0;
        }
        entryStart[a + 1] = static_cast<int>(entryConcept.size());
    }

    // The same counts by concept.
    conceptStart.assign(conceptCount + 1, 0);
    for (int i : entryConcept) ++conceptStart[i + 1];
    for (int i = 0; i < conceptCount; ++i) conceptStart[i + 1] += conceptStart[i];
    conceptAtom.assign(entryConcept.size(), 0);
    conceptAtomCount.assign(entryConcept.size(), 0);
    std::vector<int> next(conceptStart.begin(), conceptStart.end() - 1);
    for (int a = 1; a <= atomCount; ++a)
        for (int n = entryStart[a]; n < entryStart[a + 1]; ++n) {
            const int slot = next[entryConcept[n]]++;
            conceptAtom[slot] = a;
            conceptAtomCount[slot] = entryCount[n];
        }
    // The generation bump marks anything computed from the previous tables, such as the boundary
    // classes, as out of date.
    countsBuilt = true;
    ++countsGeneration;
}

void TRSDataSystem::AddAtomMembers(ObjectSet& set, int atom) const {
    for (int m = atomStart[atom]; m < atomStart[atom + 1]; ++m) set.Add(static_cast<unsigned>(atomMembers[m]));
}

bool TRSDataSystem::AtomMeetsConcept(int atom, int i) const {
    const auto first = entryConcept.begin() + entryStart[atom];
    const auto last = entryConcept.begin() + entryStart[atom + 1];
    return std::binary_search(first, last, i);
}

// The ratio tests are monotone: an atom that concept i does not meet (ratio
// 0) passes only if every atom passes. Otherwise only the atoms that meet the
// concept need a look.
template <class Admit>
ObjectSet TRSDataSystem::ApproximationOf(int i, Admit admit) const {
    // Gives the empty set when the counts are not built or i is out of range. Example with beta
    // 0.5: an atom of 3 rows with 2 in the concept has ratio 0.667 and is admitted whole.
    ObjectSet result(static_cast<unsigned>(exampleCount > 0 ? exampleCount : 0));
    if (!countsBuilt || i < 0 || i >= GetConceptCount()) return result;
    if (admit(0.0)) {
        result.Fill();
        return result;
    }
    for (int n = conceptStart[i]; n < conceptStart[i + 1]; ++n) {
        const int atom = conceptAtom[n];
        const double ratio = static_cast<double>(conceptAtomCount[n]) / static_cast<double>(AtomTotal(atom));
        if (admit(ratio)) AddAtomMembers(result, atom);
    }
    return result;
}

// A ratio of at least beta is admitted, so beta 1 keeps only the atoms lying wholly in the
// concept.
ObjectSet TRSDataSystem::GetLowerApproximation(int i) const {
    const double threshold = beta;
    return ApproximationOf(i, [threshold](double ratio) { return ratio >= threshold; });
}

// A ratio above alpha is admitted, so alpha 0 keeps every atom that meets the concept at all.
ObjectSet TRSDataSystem::GetUpperApproximation(int i) const {
    const double threshold = alpha;
    return ApproximationOf(i, [threshold](double ratio) { return ratio > threshold; });
}

// Sums, over the concepts, the sizes of the atoms admitted to each lower approximation, then
// divides by the example count. With beta at 0 or below, each concept adds every example, as
// ApproximationOf fills the set. Example: 10 rows, with one atom of 4 wholly in p and one of 6
// split 3 and 3, give 0.4 at beta 1.
float TRSDataSystem::QualityOfClassification() const {
    if (exampleCount <= 0) return 0.0f;
    const double threshold = beta;
    std::uint64_t sum = 0;
    for (int i = 0; i < GetConceptCount(); ++i) {
        if (0.0 >= threshold) {
            sum += static_cast<std::uint64_t>(exampleCount);
            continue;
        }
        for (int n = conceptStart[i]; n < conceptStart[i + 1]; ++n) {
            const int total = AtomTotal(conceptAtom[n]);
            if (static_cast<double>(conceptAtomCount[n]) / static_cast<double>(total) >= threshold) sum += total;
        }
    }
    return static_cast<float>(static_cast<double>(sum) / static_cast<double>(exampleCount));
}

// Reads the examples directly, so it needs a decision but no atoms or counts; an example belongs
// when its decision equals concept value i exactly.
ObjectSet TRSDataSystem::GetConceptObjects(int i) const {
    ObjectSet result(static_cast<unsigned>(exampleCount > 0 ? exampleCount : 0));
    if (decisionAttribute < 0 || i < 0 || i >= GetConceptCount()) return result;
    const double value = conceptValues[i];
    for (int e = 0; e < exampleCount; ++e)
        if (examples[e].GetValue(decisionAttribute) == value) result.Add(static_cast<unsigned>(e));
    return result;
}
