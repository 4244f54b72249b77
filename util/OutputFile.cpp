#include "util/OutputFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// The temporary files not yet committed, in buffers that are never freed,
// so that a signal handler can read them while another thread registers or
// releases one: a slot's path is written before the slot is marked in use,
// and the mark is cleared before the slot is given out again.
constexpr int SlotCount = 1024;
constexpr std::size_t PathCapacity = 4096;
std::atomic<char*> pendingPath[SlotCount];
std::atomic<bool> pendingInUse[SlotCount];
std::mutex slotMutex;

// The slot of path; -1 when every slot is taken (the file is then removed by
// its OutputFile alone, not on a signal or at exit).
int Register(const std::string& path) {
    if (path.size() >= PathCapacity) return -1;
    std::lock_guard<std::mutex> lock(slotMutex);
    for (int s = 0; s < SlotCount; ++s) {
        if (pendingInUse[s].load()) continue;
        if (!pendingPath[s].load()) pendingPath[s].store(new char[PathCapacity]);
        std::memcpy(pendingPath[s].load(), path.c_str(), path.size() + 1);
        pendingInUse[s].store(true);
        return s;
    }
    return -1;
}

void Release(int slot) {
    if (slot >= 0) pendingInUse[slot].store(false);
}

void RemovePendingOnExit() {
    RemovePendingOutputs();
}

extern "C" void RemovePendingAndDie(int signal) {
    RemovePendingOutputs();
    // The handler was reset on entry: the signal now ends the process as it
    // would have without one.
    raise(signal);
}

// Holds back the signals that stop a run while it lives, so that a
// temporary file is never created without being on the list of pending ones.
class StopSignalsHeld {
public:
    StopSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &previous);
    }
    ~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t previous;
};

bool HasDefaultAction(int signal) {
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL;
}

mode_t CreationMode() {
    static const mode_t mode = [] {
        const mode_t mask = umask(0);
        umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

// ".NAME.XXXXXX" beside name; a long name is shortened so that the temporary
// name stays within the usual limit of 255 bytes.
std::string TemporaryTemplate(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base.size() > 200) base.resize(200);
    return folder + "." + base + ".XXXXXX";
}

}  // namespace

// A signal that is ignored (as under nohup) or handled already is left alone.
void InstallOutputCleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::atexit(RemovePendingOnExit);
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            if (!HasDefaultAction(signal)) continue;
            struct sigaction action {};
            action.sa_handler = RemovePendingAndDie;
            action.sa_flags = SA_RESETHAND;
            sigemptyset(&action.sa_mask);
            sigaction(signal, &action, nullptr);
        }
        if (HasDefaultAction(SIGXFSZ)) std::signal(SIGXFSZ, SIG_IGN);
    });
}

std::string OverwrittenInput(const std::vector<std::string>& outputs, const std::vector<InputFile>& inputs) {
    for (const std::string& output : outputs)
        if (const InputFile* input = FindSameFile(output.c_str(), inputs))
            return output + " would overwrite input file " + input->name.c_str();
    return "";
}

void RemovePendingOutputs() {
    for (int s = 0; s < SlotCount; ++s)
        if (pendingInUse[s].load()) unlink(pendingPath[s].load());
}

OutputFile::~OutputFile() {
    Abandon();
}

bool OutputFile::Open(const std::string& outputName) {
    Abandon();
    name = outputName;
    struct stat existing {};
    const bool exists = lstat(name.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && !S_ISREG(existing.st_mode)) {
        // A link, a device, a pipe (or a folder, which fopen refuses).
        stream = std::fopen(name.c_str(), "w");
        return stream != nullptr;
    }
    if (exists && access(name.c_str(), W_OK) != 0) return false;

    InstallOutputCleanup();
    std::string path = TemporaryTemplate(name);
    int fd;
    {
        const StopSignalsHeld held;
        fd = mkstemp(&path[0]);
        if (fd < 0) return false;
        temporary = path;
        slot = Register(temporary);
    }
    const mode_t mode = exists ? static_cast<mode_t>(existing.st_mode & 07777) : CreationMode();
    // Best effort: where the old owner cannot be kept (only root may give a
    // file away), the file is the writer's, as a new file would be.
    bool kept = fchmod(fd, mode) == 0;
    if (exists) kept = fchown(fd, existing.st_uid, existing.st_gid) == 0 && kept;
    static_cast<void>(kept);
    stream = fdopen(fd, "w");
    if (!stream) {
        const int saved = errno;
        close(fd);
        Abandon();
        errno = saved;
        return false;
    }
    return true;
}

bool OutputFile::Complete() {
    if (completed) return true;
    if (!stream) {
        errno = EBADF;
        return false;
    }
    bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
    if (ok && Replaces()) ok = fsync(fileno(stream)) == 0;
    int saved = ok ? 0 : (errno != 0 ? errno : EIO);
    if (std::fclose(stream) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    stream = nullptr;
    if (!ok) {
        Abandon();
        errno = saved;
        return false;
    }
    completed = true;
    return true;
}

bool OutputFile::Commit() {
    if (!Complete()) return false;
    completed = false;
    if (!Replaces()) return true;
    const bool renamed = std::rename(temporary.c_str(), name.c_str()) == 0;
    const int saved = errno;
    if (!renamed) unlink(temporary.c_str());
    Release(slot);
    slot = -1;
    temporary.clear();
    if (!renamed) errno = saved;
    return renamed;
}

void OutputFile::Abandon() {
    const int saved = errno;
    if (stream) std::fclose(stream);
    stream = nullptr;
    completed = false;
    if (Replaces()) {
        unlink(temporary.c_str());
        Release(slot);
    }
    slot = -1;
    temporary.clear();
    errno = saved;
}
