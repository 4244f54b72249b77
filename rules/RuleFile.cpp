// Placeholder until rule induction lands.
#include "rules/RuleFile.h"
bool PrintRuleFileHeader(std::FILE*, const FileName&, const char*, int, float) { return true; }
