#include "cli/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "cli/output_names.h"
#include "engine/shown_text.h"

namespace zelbo::cli {

using namespace paths;

namespace {

// The named temporaries of this process (made where the file system has no
// unnamed files), removed when an interrupting signal ends the program.
constexpr std::size_t kNamedSlots = 8;
std::atomic<const char*> g_named[kNamedSlots];

extern "C" void removeNamedAndDie(int sig) {
    for (auto& slot : g_named) {
        if (const char* name = slot.load()) {
            ::unlink(name);
        }
    }
    // The handler was reset on entry: the signal now ends the program as
    // it would have without us.
    ::raise(sig);
}

// Registers a named temporary for removal on SIGINT, SIGTERM or SIGHUP; a
// signal that was ignored when the program started stays ignored.
void holdNamed(const char* name) {
    static std::once_flag handlers;
    std::call_once(handlers, [] {
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction old {};
            if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
                struct sigaction act {};
                act.sa_handler = removeNamedAndDie;
                act.sa_flags = SA_RESETHAND;
                sigemptyset(&act.sa_mask);
                ::sigaction(sig, &act, nullptr);
            }
        }
    });
    for (auto& slot : g_named) {
        const char* expected = nullptr;
        if (slot.compare_exchange_strong(expected, name)) {
            return;
        }
    }
}

void releaseNamed(const char* name) {
    for (auto& slot : g_named) {
        const char* expected = name;
        slot.compare_exchange_strong(expected, nullptr);
    }
}

// The message of a file that cannot be written, and why.
std::string cannotWrite(const std::string& path, const std::string& why) {
    return "ファイルに書き込めません: " + shownText(path) + " (" + why + ")";
}

// Blocks the interrupting signals while the files take their names.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
            sigaddset(&set, s);
        }
        ::sigprocmask(SIG_BLOCK, &set, &m_old);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &m_old, nullptr); }

private:
    sigset_t m_old;
};

}  // namespace

FdBuf::int_type FdBuf::overflow(int_type c) {
    if (!drain()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int FdBuf::sync() {
    return drain() ? 0 : -1;
}

bool FdBuf::drain() {
    const char* p = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0 && !m_failed) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A descriptor left non-blocking by whoever opened it: wait
            // until the reader makes room.
            pollfd p1{m_fd, POLLOUT, 0};
            if (::poll(&p1, 1, -1) >= 0 || errno == EINTR) {
                continue;
            }
        }
        if (n <= 0) {
            m_failed = true;
            m_errno = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    setp(m_buf, m_buf + sizeof m_buf);
    return !m_failed;
}

OutputFile::OutputFile() : m_stream(&m_buf) {}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_named.empty()) {
        releaseNamed(m_named.c_str());
        ::unlink(m_named.c_str());
        m_named.clear();
    }
    if (!m_linked.empty()) {
        ::unlink(m_linked.c_str());
        m_linked.clear();
    }
    m_created = false;
    m_swapped = false;
}

std::string OutputFile::writeError() const {
    const char* why = std::strerror(m_buf.error() != 0 ? m_buf.error() : EIO);
    if (m_path == "-") {
        return std::string("標準出力 (-) に書き込めません (") + why + ")";
    }
    return cannotWrite(m_path, why);
}

std::string OutputFile::prepare(const std::string& path) {
    discard();
    m_path = path;
    m_direct = false;
    m_toStdout = false;
    if (path == "-") {
        m_fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
        if (m_fd < 0) {
            return cannotWrite(path, std::strerror(errno));
        }
        m_direct = true;
        m_toStdout = true;
        m_buf.reset(m_fd);
        m_stream.clear();
        return {};
    }
    // The name a file is finally written under, through any symbolic links.
    std::string end;
    if (std::string e = followLinks(path, end); !e.empty()) {
        return cannotWrite(path, e);
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return "フォルダーには書き込めません: " + shownText(path);
        }
        const std::string real = realPath(path);
        const std::string folder = realPath(folderOf(path)) + "/";
        const bool special = startsWith(folder, "/dev/") || startsWith(folder, "/proc/") ||
                             startsWith(real, "/dev/") || startsWith(real, "/proc/");
        if (!S_ISREG(st.st_mode) || real.empty() || special) {
            // A pipe, a device, the terminal or one of our own descriptors:
            // written as the run goes. A descriptor of ours is shared, so
            // that its writes and ours follow each other.
            const int own = descriptorOf(path);
            m_fd = own >= 0
                       ? ::fcntl(own, F_DUPFD_CLOEXEC, 3)
                       : ::open(path.c_str(), O_WRONLY | O_CLOEXEC |
                                                  (S_ISREG(st.st_mode) && !special ? O_TRUNC : 0));
            if (m_fd < 0) {
                return cannotWrite(path, std::strerror(errno));
            }
            m_direct = true;
            m_toStdout = own == STDOUT_FILENO;
            m_buf.reset(m_fd);
            m_stream.clear();
            return {};
        }
        // The finished file replaces the file the name leads to.
        m_target = real;
        if (::access(real.c_str(), W_OK) != 0) {
            return cannotWrite(path, std::strerror(errno));
        }
        if (std::string why = replaceError(m_target); !why.empty()) {
            return replaceMessage(path, why);
        }
    } else {
        if (errno != ENOENT) {
            return cannotWrite(path, std::strerror(errno));
        }
        // A name not yet taken, or a symbolic link leading to one: the file
        // is made where the link leads, as a shell's redirection would.
        const std::string folder = realPath(folderOf(end));
        if (folder.empty()) {
            return cannotWrite(path, "フォルダーがありません");
        }
        m_target = (folder == "/" ? "" : folder) + "/" + nameOf(end);
    }
    const std::string folder = folderOf(m_target);
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd >= 0 && ::access(("/proc/self/fd/" + std::to_string(m_fd)).c_str(), F_OK) != 0) {
        // An unnamed file is given its name through /proc: without it, a
        // named temporary.
        ::close(m_fd);
        m_fd = -1;
        errno = EOPNOTSUPP;
    }
    if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files on this file system: a named one, made exclusively.
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            const std::string name = freshName(m_target);
            m_fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (m_fd >= 0) {
                m_named = name;
                holdNamed(m_named.c_str());
            } else if (errno != EEXIST) {
                break;
            }
        }
    }
    if (m_fd < 0) {
        return cannotWrite(path, std::strerror(errno));
    }
    removeDebris(m_target);
    if (::stat(m_target.c_str(), &st) == 0) {
        // An existing file keeps its permissions and, where allowed, owner.
        if (::fchown(m_fd, st.st_uid, st.st_gid) != 0) {
            // Not permitted for another owner: the file becomes ours.
        }
        ::fchmod(m_fd, st.st_mode & 07777);
    }
    m_buf.reset(m_fd);
    m_stream.clear();
    return {};
}

bool OutputFile::linkTemporary() {
    const std::string fdPath = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = freshName(m_target);
        if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_linked = name;
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool OutputFile::flushed() {
    m_stream.flush();
    return !m_buf.failed() && !m_stream.fail();
}

std::string OutputFile::commitAll(const std::vector<OutputFile*>& files) {
    auto fail = [&](std::string error) {
        for (OutputFile* f : files) {
            f->discard();
        }
        return error;
    };
    for (OutputFile* f : files) {
        if (f->isOpen() && !f->flushed()) {
            return fail(f->writeError());
        }
    }
    // A target that has become unreplaceable during the run stops all of
    // them, before any takes its name.
    for (OutputFile* f : files) {
        struct stat st {};
        if (f->isOpen() && !f->m_direct && ::lstat(f->m_target.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) {
                return fail(replaceMessage(f->m_path, "通常のファイルではありません"));
            }
            if (std::string why = replaceError(f->m_target); !why.empty()) {
                return fail(replaceMessage(f->m_path, why));
            }
        }
    }
    SignalsHeld held;
    // First every file that replaces one gets a name of its own beside its
    // target ...
    for (OutputFile* f : files) {
        if (!f->isOpen() || f->m_direct) {
            continue;
        }
        if (!f->m_named.empty()) {
            releaseNamed(f->m_named.c_str());
            f->m_linked = f->m_named;
            f->m_named.clear();
            continue;
        }
        struct stat st {};
        if (::lstat(f->m_target.c_str(), &st) == 0 && !f->linkTemporary()) {
            return fail(cannotWrite(f->m_path, std::strerror(errno)));
        }
    }
    // ... then each takes the target's name. A name not taken is given to
    // the unnamed file at once; an existing target is exchanged with its
    // new file. Until all are in place each step can be undone.
    std::string error;
    std::size_t placed = 0;
    for (; placed < files.size(); ++placed) {
        OutputFile* f = files[placed];
        if (!f->isOpen() || f->m_direct) {
            continue;
        }
        if (f->m_linked.empty()) {
            const std::string fdPath = "/proc/self/fd/" + std::to_string(f->m_fd);
            if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, f->m_target.c_str(),
                         AT_SYMLINK_FOLLOW) == 0) {
                f->m_created = true;
                continue;
            }
            // Taken meanwhile: replaced like any other.
            if (errno != EEXIST || !f->linkTemporary()) {
                error = cannotWrite(f->m_path, std::strerror(errno));
                break;
            }
        }
        const char* from = f->m_linked.c_str();
        const char* to = f->m_target.c_str();
        bool done = false;
        for (int attempt = 0; attempt < 4 && !done; ++attempt) {
            if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) == 0) {
                f->m_swapped = true;
                done = true;
            } else if (errno == ENOENT) {
                if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
                    f->m_linked.clear();
                    f->m_created = true;
                    done = true;
                } else if (errno != EEXIST) {
                    break;
                }
            } else if (errno == EINVAL) {
                // The file system knows no exchange: a plain rename.
                if (::rename(from, to) != 0) {
                    break;
                }
                f->m_linked.clear();
                done = true;
            } else {
                break;
            }
        }
        if (!done) {
            error = cannotWrite(f->m_path, std::strerror(errno));
            break;
        }
    }
    if (!error.empty()) {
        // Put back what was replaced; the new files go with the temporaries.
        for (std::size_t i = 0; i < placed; ++i) {
            OutputFile* f = files[i];
            if (f->m_swapped) {
                ::renameat2(AT_FDCWD, f->m_linked.c_str(), AT_FDCWD, f->m_target.c_str(),
                            RENAME_EXCHANGE);
            } else if (f->m_created) {
                ::unlink(f->m_target.c_str());
            }
        }
        return fail(error);
    }
    for (OutputFile* f : files) {
        if (f->isOpen() && ::close(f->m_fd) != 0 && error.empty()) {
            error = cannotWrite(f->m_path, std::strerror(errno));
        }
        f->m_fd = -1;
        // The temporary now holds the replaced file.
        f->discard();
    }
    return error;
}

std::string OutputFile::sameFile(const std::vector<std::string>& paths) {
    struct Id {
        std::string path;
        bool exists = false;
        dev_t dev = 0;
        ino_t ino = 0;
        std::string name;  // for a name not yet taken: its canonical path
    };
    struct stat null {};
    const bool haveNull = ::stat("/dev/null", &null) == 0;
    std::vector<Id> ids;
    bool dash = false;
    for (const std::string& p : paths) {
        if (p.empty()) {
            continue;
        }
        if (p == "-") {
            if (dash) {
                return "標準出力 (-) に二つの出力は書けません。";
            }
            dash = true;
        }
        Id id;
        id.path = p;
        struct stat st {};
        if (p == "-" ? ::fstat(STDOUT_FILENO, &st) == 0 : ::stat(p.c_str(), &st) == 0) {
            if (haveNull && S_ISCHR(st.st_mode) && st.st_rdev == null.st_rdev) {
                continue;  // any number of outputs may be thrown away
            }
            id.exists = true;
            id.dev = st.st_dev;
            id.ino = st.st_ino;
        } else {
            std::string end = p;
            followLinks(p, end);
            const std::string folder = realPath(folderOf(end));
            id.name = (folder.empty() ? folderOf(end) : folder) + "/" + nameOf(end);
        }
        for (const Id& other : ids) {
            const bool same = id.exists ? other.exists && other.dev == id.dev && other.ino == id.ino
                                        : !other.exists && other.name == id.name;
            if (same) {
                return "同じファイルに二つの出力は書けません: " + shownText(other.path) + " と " +
                       shownText(p);
            }
        }
        ids.push_back(id);
    }
    return {};
}

}  // namespace zelbo::cli
