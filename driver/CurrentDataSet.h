#ifndef LEM_DRIVER_CURRENTDATASET_H
#define LEM_DRIVER_CURRENTDATASET_H

class TExample;
class AttributeInfo;

// The data set of the running pass, as the covering and the rule file header
// see it: the examples, the attribute count, the descriptors, the example
// count, the concept count and the concept values. None of them is owned here
// (the data system owns the arrays). A plain aggregate: write `values{}` for
// an empty one. Being trivial, the thread-local copy below needs no
// initialisation call on first use, which GCC's sanitizers otherwise take for
// a store through a null pointer.
struct CurrentDataSetValues {
    TExample* examples;
    int attributeCount;
    AttributeInfo* descriptors;
    int exampleCount;
    int conceptCount;
    const double* conceptValues;
};

// Read it anywhere; write it only through a CurrentDataSetScope. Each thread
// has its own: passes run side by side each set theirs on their own thread.
// A thread that a pass starts sees none; what it needs of the data set is
// handed to it (the blocks or columns of the covering).
extern thread_local CurrentDataSetValues CurrentDataSet;

// The only writer of CurrentDataSet: fills the calling thread's once when
// made (a pass, once its decision attribute is known; a benchmark; a test
// table) and empties it when it ends, however the scope is left. Scopes do
// not nest.
class CurrentDataSetScope {
public:
    explicit CurrentDataSetScope(const CurrentDataSetValues& values) { CurrentDataSet = values; }
    ~CurrentDataSetScope() { CurrentDataSet = CurrentDataSetValues{}; }
    CurrentDataSetScope(const CurrentDataSetScope&) = delete;
    CurrentDataSetScope& operator=(const CurrentDataSetScope&) = delete;
};

#endif
