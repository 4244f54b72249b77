#ifndef LEM_DRIVER_CURRENTDATASET_H
#define LEM_DRIVER_CURRENTDATASET_H

class TExample;
class AttributeInfo;

// The data set of the running pass, as the covering and the rule file header
// see it: the examples, the attribute count, the descriptors, the example
// count, the concept count and the concept values. None of them is owned here
// (the data system owns the arrays).
struct CurrentDataSetValues {
    TExample* examples = nullptr;
    int attributeCount = 0;
    AttributeInfo* descriptors = nullptr;
    int exampleCount = 0;
    int conceptCount = 0;
    const double* conceptValues = nullptr;
};

// The calling thread's data set: read it anywhere; it is written only
// through a CurrentDataSetScope. Each thread has its own: passes run side by
// side each set theirs on their own thread. A thread that a pass starts sees
// none; what it needs of the data set is handed to it (the blocks or columns
// of the covering). The thread-local values are reached only inside
// CurrentDataSet.cpp: GCC's UndefinedBehaviorSanitizer takes an access of a
// thread_local declared extern for one through a null pointer.
const CurrentDataSetValues& CurrentDataSet();

// The only writer of CurrentDataSet: fills the calling thread's once when
// made (a pass, once its decision attribute is known; a benchmark; a test
// table) and empties it when it ends, however the scope is left. Scopes do
// not nest.
class CurrentDataSetScope {
public:
    explicit CurrentDataSetScope(const CurrentDataSetValues& values);
    ~CurrentDataSetScope();
    CurrentDataSetScope(const CurrentDataSetScope&) = delete;
    CurrentDataSetScope& operator=(const CurrentDataSetScope&) = delete;
};

#endif
