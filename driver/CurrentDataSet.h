#ifndef LEM_DRIVER_CURRENTDATASET_H
#define LEM_DRIVER_CURRENTDATASET_H

class TExample;
class AttributeInfo;

// The data set of the running pass, as the covering and the rule file header
// see it. The driver sets the first four values once the rows are copied and
// the last two once the decision attribute is known; none of them is owned
// here (the data system owns the arrays).
struct CurrentDataSetValues {
    TExample* examples = nullptr;
    int attributeCount = 0;
    AttributeInfo* descriptors = nullptr;
    int exampleCount = 0;
    int conceptCount = 0;
    const double* conceptValues = nullptr;
};

extern CurrentDataSetValues CurrentDataSet;

#endif
