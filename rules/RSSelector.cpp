// Placeholder until rule induction lands.
#include "rules/RSSelector.h"
