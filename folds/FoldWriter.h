#ifndef LEM_FOLDS_FOLDWRITER_H
#define LEM_FOLDS_FOLDWRITER_H

#include "folds/FoldPlan.h"
#include "folds/FoldsOptions.h"
#include "util/MessageSink.h"

class LoadedTable;

// Writes every file of plan, in its order, then puts them all in place at
// once (see OutputSet): a run that fails or is stopped leaves the study of
// an earlier run whole, never a mixture, and no file of its own. The folder
// of --out must exist. False after reporting why to messages.
bool WriteFoldPlan(const FoldsOptions& options, const LoadedTable& table, const FoldPlan& plan, MessageSink& messages);

#endif
