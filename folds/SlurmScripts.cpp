/*
 * Writes the text of the two Slurm batch scripts. The first is a job array that splits the passes
 * into tasks of perTask consecutive passes each and runs lem on those passes. The second is a
 * scoring job that runs lem-classify on the configuration. Both start by checking that the
 * configuration is in the working folder, and every name that reaches the shell goes through
 * ShellWord.
 */
#include "folds/SlurmScripts.h"

#include "programs/ShellWord.h"

int SlurmTaskCount(const SlurmStudy& study) {
    // This is ceiling division, so a partly filled last task still counts. For example, 9 passes
    // with 4 per task give (9 + 3) / 4 = 3. perTask must be at least 1.
    return (study.passes + study.perTask - 1) / study.perTask;
}

namespace {

// The lines both scripts start their work with: the check that the job was
// submitted from the study folder, whose configuration names its files
// relative to itself.
std::string CheckStudyFolder(const SlurmStudy& study, const std::string& script) {
    // The test looks for the configuration by its relative name, because the files it names are
    // relative to its own folder.
    std::string text = "if [ ! -f " + ShellWord(study.config) + " ]; then\n";
    text += "    echo " + ShellWord(script + ": submit it from the folder of " + study.config) + " >&2\n";
    text += "    exit 1\nfi\n";
    return text;
}

}  // namespace

std::string StudyBatchScript(const SlurmStudy& study) {
    const std::string script = study.name + "_study.sbatch";
    const std::string score = study.name + "_score.sbatch";
    const std::string per = std::to_string(study.perTask);
    std::string text = "#!/bin/sh\n";
    text += "# The rule sets of " + study.config + " as a Slurm job array, written by lem-folds:\n";
    text += "# " + std::to_string(study.passes) + " passes, " + per + (study.perTask == 1 ? " pass" : " passes") +
            " a task. From this folder, on a filesystem every node\n";
    text += "# shares, with lem and lem-classify on every node's PATH, submit both scripts:\n";
    text += "#   sbatch --dependency=afterok:$(sbatch --parsable " + script + ") " + score + "\n";
    text += "# Each task writes the rule files of its passes and a log of its own (lem.K-L.log);\n";
    text += "# the scores go to " + study.name + "_report.txt once every task has ended well.\n";
    text += "#SBATCH --job-name=" + ShellWord(study.name + "_lem") + "\n";
    // Task IDs start at 1, which the first-pass formula below relies on.
    text += "#SBATCH --array=1-" + std::to_string(SlurmTaskCount(study)) + "\n";
    text += "#SBATCH --cpus-per-task=1\n";
    text += "#SBATCH --output=" + ShellWord(study.name + "_slurm_%a.out") + "\n";
    text += CheckStudyFolder(study, script);
    // For example, with 4 passes per task, task 3 gets first = 9 and last = 12.
    text += "first=$(( (SLURM_ARRAY_TASK_ID - 1) * " + per + " + 1 ))\n";
    text += "last=$(( first + " + per + " - 1 ))\n";
    // The last task's range is clamped to the pass count. With 9 passes, task 3 runs passes 9 to
    // 9.
    text += "if [ \"$last\" -gt " + std::to_string(study.passes) + " ]; then last=" + std::to_string(study.passes) +
            "; fi\n";
    // exec replaces the shell, so the task's exit status is lem's own, and that is what afterok in
    // the scoring job's dependency waits on.
    text +=
        "LEM_THREADS=${SLURM_CPUS_PER_TASK:-1} exec lem -q --passes \"$first-$last\" " + ShellWord(study.config) + "\n";
    return text;
}

std::string ScoreBatchScript(const SlurmStudy& study) {
    const std::string script = study.name + "_score.sbatch";
    std::string text = "#!/bin/sh\n";
    text += "# Scores the series " + study.config + " once the job array of " + study.name + "_study.sbatch\n";
    text += "# is done (submit it with --dependency=afterok:JOBID): the report goes to\n";
    text +=
        "# " + study.name + "_report.txt in this folder, lem-classify's messages to " + study.name + "_score.err.\n";
    text += "#SBATCH --job-name=" + ShellWord(study.name + "_score") + "\n";
    // lem-classify's standard output becomes the report file through Slurm's --output.
    text += "#SBATCH --output=" + ShellWord(study.name + "_report.txt") + "\n";
    text += "#SBATCH --error=" + ShellWord(study.name + "_score.err") + "\n";
    text += CheckStudyFolder(study, script);
    text += "exec lem-classify " + ShellWord(study.config) + "\n";
    return text;
}
