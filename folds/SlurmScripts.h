#ifndef LEM_FOLDS_SLURMSCRIPTS_H
#define LEM_FOLDS_SLURMSCRIPTS_H

#include <string>

// The two batch scripts that run a study on a Slurm cluster, written beside
// the series configuration: NAME_study.sbatch, a job array whose tasks each
// induce a range of the passes (lem --passes K-L, every range with a log of
// its own), and NAME_score.sbatch, which scores the series once the array is
// done. Both are submitted from the study folder and use nothing a cluster
// user lacks: sbatch, a folder every node shares, lem and lem-classify on
// every node's PATH.
struct SlurmStudy {
    std::string name;    // the study's stem: NAME_study.sbatch, NAME_score.sbatch
    std::string config;  // the configuration's file name inside the study folder
    int passes = 1;      // 1 or more
    int perTask = 1;     // passes of one array task, 1 or more
};

// The number of array tasks: passes / perTask, rounded up.
int SlurmTaskCount(const SlurmStudy& study);
std::string StudyBatchScript(const SlurmStudy& study);
std::string ScoreBatchScript(const SlurmStudy& study);

#endif
