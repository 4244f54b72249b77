#ifndef LEM_CONFIG_NAMETEMPLATE_H
#define LEM_CONFIG_NAMETEMPLATE_H

#include "util/FileName.h"
#include "util/RXString.h"

// The longest file name a template may produce.
constexpr unsigned MaxFileNameLength = 259;

// True when text is a safe printf format for one pass number: at most one
// integer conversion (d, i, u, o, x or X, with flags, width and precision) and
// any number of "%%".
bool IsValidNameTemplate(const char* text);

// The template of a configuration key as a file name: "isf" added when it
// has no extension. The rule learner and the programs that find its files
// from the same configuration all start here, so they name the same files.
FileName TemplateFileName(const RXString& text);

// Formats a valid template with the pass number into name. False when the
// name would be longer than MaxFileNameLength (name is then left empty).
bool FormatPassName(const char* templateText, unsigned pass, RXString& name);

#endif
