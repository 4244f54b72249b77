#ifndef LEM_FUZZ_PROCESSEXITTRAP_H
#define LEM_FUZZ_PROCESSEXITTRAP_H

// Runs a whole lem run inside the fuzzing process although the run may end
// the process with exit() (decision attribute not found, memory exhausted).
// The program that uses it is linked with
//   -Wl,--wrap=exit,--wrap=malloc,--wrap=free,--wrap=fopen,--wrap=fclose
// so that, while Run is active, exit jumps back into Run instead of ending
// the process, and every block allocated and every file opened by the run is
// known. After such a jump Run frees those blocks and closes those files, as
// the end of the process would have; the destructors of the frames that the
// jump left are not run. Outside Run all five calls behave as usual.
class ProcessExitTrap {
public:
    // Calls entry(argc, argv). True when it returned (its result in status),
    // false when it called exit (the exit status in status).
    static bool Run(int (*entry)(int, char**), int argc, char** argv, int& status);
};

#endif
