#ifndef LEM_DRIVER_PASSQUEUE_H
#define LEM_DRIVER_PASSQUEUE_H

#include <functional>

// Runs the passes of a run on several threads at once while the run looks,
// from outside, as if it made them one after another. Each pass has two
// parts: its work (read the table, induce and write the rules), which runs on
// any of the threads, and its finish (put the rule file in place, log the
// total), which runs on the calling thread in pass order once every earlier
// pass has finished. What a pass's work writes to the console and the log is
// kept until every earlier pass has shown its own (PassOutput), then shown
// at once as it comes. The run stops at the first pass whose work or finish
// fails: what later passes did is dropped (their kept lines, their rule files
// not yet in place). A pass whose work ends the run (EndRun: an unknown
// decision attribute) ends it when its turn comes, after its own lines.
//
// Memory stays bounded: at most threads passes are in work at once, and at
// most a few times threads passes beyond the earliest unfinished one are
// started, so that kept lines and unfinished rule files do not pile up behind
// one slow pass.
//
// With one thread, or one pass, both parts of each pass run on the calling
// thread in turn, and nothing is kept.

using PassPart = std::function<bool(unsigned pass)>;

// Runs passes first to last (first <= last); true when every pass finished.
// work and finish return false after logging why a pass failed; the work of
// several passes runs at once, so work must touch only what is its pass's own.
bool RunPassQueue(unsigned first, unsigned last, unsigned threads, const PassPart& work, const PassPart& finish);

// Called from a pass's work: waits until every earlier pass has finished, its
// output shown (from then on the pass's lines go out at once), for a step
// that cannot be kept back (a rule file that is written through a link or to
// a device). False when the run stopped at an earlier pass instead: the work
// must then end without that step (returning false; nothing of it is shown).
// True at once outside a pass queue.
bool WaitForEarlierPasses();

#endif
