#include "util/OutputFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

// The temporary files not yet committed, as a list that only grows at its
// head and whose entries are never freed, so that a signal handler can walk
// it while another thread registers or releases one, and so that there is
// no limit on how many are pending. An entry's path is written before it is
// marked in use, and the mark is cleared before the entry is given out
// again; released entries wait in the free list for a path that fits.
struct PendingOutput {
    std::atomic<bool> inUse{false};
    char* path = nullptr;
    std::size_t capacity = 0;
    PendingOutput* next = nullptr;  // set before the entry is published
};

namespace {

std::atomic<PendingOutput*> pendingHead{nullptr};
std::mutex pendingMutex;

// Never destroyed: an OutputFile of static lifetime may release its entry
// after the other statics are gone.
std::vector<PendingOutput*>& FreeEntries() {
    static auto* entries = new std::vector<PendingOutput*>;
    return *entries;
}

// The entry that now holds path; its path buffer is never shrunk or freed.
PendingOutput* Register(const std::string& path) {
    std::lock_guard<std::mutex> lock(pendingMutex);
    std::vector<PendingOutput*>& free = FreeEntries();
    PendingOutput* entry = nullptr;
    for (std::size_t e = 0; e < free.size() && !entry; ++e) {
        if (free[e]->capacity <= path.size()) continue;
        entry = free[e];
        free[e] = free.back();
        free.pop_back();
    }
    const bool fresh = !entry;
    if (fresh) {
        entry = new PendingOutput;
        entry->capacity = std::max<std::size_t>(path.size() + 1, 256);
        entry->path = new char[entry->capacity];
        entry->next = pendingHead.load();
    }
    std::memcpy(entry->path, path.c_str(), path.size() + 1);
    entry->inUse.store(true);
    if (fresh) pendingHead.store(entry);
    return entry;
}

void Release(PendingOutput* entry) {
    if (!entry) return;
    entry->inUse.store(false);
    std::lock_guard<std::mutex> lock(pendingMutex);
    FreeEntries().push_back(entry);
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

StopSignalsHeld::StopSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &previous);
}

StopSignalsHeld::~StopSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

std::string OverwrittenInput(const std::vector<std::string>& outputs, const std::vector<InputFile>& inputs) {
    for (const std::string& output : outputs)
        if (const InputFile* input = FindSameFile(output.c_str(), inputs))
            return output + " would overwrite input file " + input->name.c_str();
    return "";
}

void RemovePendingOutputs() {
    for (PendingOutput* entry = pendingHead.load(); entry; entry = entry->next)
        if (entry->inUse.load()) unlink(entry->path);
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
        pending = Register(temporary);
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
    Release(pending);
    pending = nullptr;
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
        Release(pending);
    }
    pending = nullptr;
    temporary.clear();
    errno = saved;
}
