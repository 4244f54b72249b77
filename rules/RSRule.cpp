// Placeholder until rule induction lands.
#include "rules/RSRule.h"
