#include "output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

namespace zelbo::cli {

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The canonical path of an existing file, or empty.
std::string realPath(const std::string& path) {
    char* r = ::realpath(path.c_str(), nullptr);
    if (!r) {
        return {};
    }
    std::string s = r;
    std::free(r);
    return s;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The descriptor a path names: /dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N; -1 for any other path.
int descriptorOf(const std::string& path) {
    if (path == "/dev/stdin") {
        return 0;
    }
    if (path == "/dev/stdout") {
        return 1;
    }
    if (path == "/dev/stderr") {
        return 2;
    }
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (startsWith(path, prefix)) {
            const std::string n = path.substr(std::strlen(prefix));
            if (!n.empty() && n.size() < 9 &&
                n.find_first_not_of("0123456789") == std::string::npos) {
                return std::atoi(n.c_str());
            }
        }
    }
    return -1;
}

// A name for the finished file beside the target, not yet taken.
std::string freshName(const std::string& target) {
    static std::mt19937_64 gen(std::random_device{}() ^ static_cast<std::uint64_t>(::getpid()));
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = folderOf(target) + "/." + nameOf(target) + ".";
    for (int i = 0; i < 12; ++i) {
        name.push_back(kChars[gen() % (sizeof kChars - 1)]);
    }
    return name;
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
        if (n <= 0) {
            m_failed = true;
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
        ::unlink(m_named.c_str());
        m_named.clear();
    }
    if (!m_linked.empty()) {
        ::unlink(m_linked.c_str());
        m_linked.clear();
    }
}

std::string OutputFile::prepare(const std::string& path) {
    discard();
    m_path = path;
    m_direct = false;
    const std::string cannot = "ファイルに書き込めません: " + path;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return "フォルダーには書き込めません: " + path;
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
                return cannot + " (" + std::strerror(errno) + ")";
            }
            m_direct = true;
            m_buf.reset(m_fd);
            m_stream.clear();
            return {};
        }
        // The finished file replaces the file the name leads to.
        m_target = real;
        if (::access(real.c_str(), W_OK) != 0) {
            return cannot + " (" + std::strerror(errno) + ")";
        }
    } else {
        if (errno != ENOENT) {
            return cannot + " (" + std::strerror(errno) + ")";
        }
        const std::string folder = realPath(folderOf(path));
        if (folder.empty()) {
            return cannot + " (フォルダーがありません)";
        }
        m_target = (folder == "/" ? "" : folder) + "/" + nameOf(path);
    }
    const std::string folder = folderOf(m_target);
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files on this file system: a named one, made exclusively.
        std::string name = freshName(m_target);
        std::vector<char> buf(name.begin(), name.end());
        buf.push_back('\0');
        m_fd = ::open(buf.data(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_named = name;
        }
    }
    if (m_fd < 0) {
        return cannot + " (" + std::strerror(errno) + ")";
    }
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

bool OutputFile::flushed() {
    m_stream.flush();
    return !m_buf.failed() && !m_stream.fail();
}

std::string OutputFile::commitAll(const std::vector<OutputFile*>& files) {
    for (OutputFile* f : files) {
        if (f->isOpen() && !f->flushed()) {
            return "ファイルに書き込めません: " + f->m_path;
        }
    }
    SignalsHeld held;
    // First every file gets a name of its own beside its target ...
    std::string error;
    for (OutputFile* f : files) {
        if (!f->isOpen() || f->m_direct || !error.empty()) {
            continue;
        }
        if (!f->m_named.empty()) {
            f->m_linked = f->m_named;
            f->m_named.clear();
            continue;
        }
        const std::string fdPath = "/proc/self/fd/" + std::to_string(f->m_fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = freshName(f->m_target);
            if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                f->m_linked = name;
                break;
            }
            if (errno != EEXIST) {
                break;
            }
        }
        if (f->m_linked.empty()) {
            error = "ファイルに書き込めません: " + f->m_path + " (" + std::strerror(errno) + ")";
        }
    }
    if (!error.empty()) {
        for (OutputFile* f : files) {
            f->discard();
        }
        return error;
    }
    // ... then each takes the target's name.
    for (OutputFile* f : files) {
        if (!f->isOpen()) {
            continue;
        }
        if (!f->m_direct) {
            if (::rename(f->m_linked.c_str(), f->m_target.c_str()) != 0 && error.empty()) {
                error =
                    "ファイルに書き込めません: " + f->m_path + " (" + std::strerror(errno) + ")";
            }
        }
        f->m_linked.clear();
        if (::close(f->m_fd) != 0 && error.empty()) {
            error = "ファイルに書き込めません: " + f->m_path + " (" + std::strerror(errno) + ")";
        }
        f->m_fd = -1;
    }
    for (OutputFile* f : files) {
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
    std::vector<Id> ids;
    for (const std::string& p : paths) {
        if (p.empty()) {
            continue;
        }
        Id id;
        id.path = p;
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0) {
            id.exists = true;
            id.dev = st.st_dev;
            id.ino = st.st_ino;
        } else {
            const std::string folder = realPath(folderOf(p));
            id.name = (folder.empty() ? folderOf(p) : folder) + "/" + nameOf(p);
        }
        for (const Id& other : ids) {
            const bool same = id.exists ? other.exists && other.dev == id.dev && other.ino == id.ino
                                        : !other.exists && other.name == id.name;
            if (same) {
                return "同じファイルに二つの出力は書けません: " + other.path + " と " + p;
            }
        }
        ids.push_back(id);
    }
    return {};
}

}  // namespace zelbo::cli
