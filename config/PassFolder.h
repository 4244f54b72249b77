#ifndef LEM_CONFIG_PASSFOLDER_H
#define LEM_CONFIG_PASSFOLDER_H

#include "util/FileName.h"
#include "util/RXString.h"

// Where the relative file names of a pass are taken from. A study folder
// travels: the configuration names its tables relative to its own folder, so
// it runs and scores from inside that folder or from anywhere else (naming
// the configuration with its folder), wherever the folder was moved. A
// configuration that names its tables from the folder it was run in (as
// lem-folds wrote them before, "runs/t_fold%d_train.isf" in runs/t_cv.cfg)
// keeps working from there.
//
// The rule: a pass's folder is the configuration's folder when its table
// (the "in" name, relative) is a file there; otherwise the current folder,
// names taken as they stand. A configuration in the current folder therefore
// reads and writes exactly the names it gives. The rule learner and the
// programs that score its passes decide by the same table, so they find the
// same files; the rule file keeps the name as the configuration gives it.

// The configuration's folder, or empty for the current folder.
RXString PassFolder(const FileName& configName, const RXString& tableName);

// name as found from folder: unchanged when folder is empty or name is
// absolute.
RXString InPassFolder(const RXString& folder, const RXString& name);

#endif
