// The names around an output file: links followed, replacement checked,
// temporaries named, and the debris of dead runs removed.
#include "cli/output_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "engine/shown_text.h"

namespace zelbo::cli::paths {

namespace {

// Temporaries beside a target are named ".NAME.zelbo-PID.XXXXXXXXXXXX": the
// writer's process id lets a later run tell whether the writer is gone.
// Long names are cut so that the temporary's name stays within NAME_MAX.
std::string tempPrefix(const std::string& target) {
    std::string prefix(1, '.');
    prefix.append(nameOf(target), 0, 200);
    prefix.append(".zelbo-");
    return prefix;
}

constexpr std::size_t kRandomChars = 12;

// The writer's process id in a name of our temporaries for the target, or
// 0 when the name is not of our making.
pid_t writerOf(const std::string& name, const std::string& prefix) {
    if (!startsWith(name, prefix.c_str())) {
        return 0;
    }
    const std::string rest = name.substr(prefix.size());
    const std::size_t dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 9 ||
        rest.find_first_not_of("0123456789") != dot || rest.size() != dot + 1 + kRandomChars ||
        rest.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789", dot + 1) !=
            std::string::npos) {
        return 0;
    }
    return static_cast<pid_t>(std::atol(rest.substr(0, dot).c_str()));
}

}  // namespace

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
    std::string name =
        folderOf(target) + "/" + tempPrefix(target) + std::to_string(::getpid()) + ".";
    for (std::size_t i = 0; i < kRandomChars; ++i) {
        name.push_back(kChars[gen() % (sizeof kChars - 1)]);
    }
    return name;
}

// Removes the temporaries of our naming for the target that a process
// which no longer exists left behind (a run killed while the files took
// their names). Files of live processes and of other users stay.
void removeDebris(const std::string& target) {
    const std::string prefix = tempPrefix(target);
    DIR* dir = ::opendir(folderOf(target).c_str());
    if (!dir) {
        return;
    }
    const int dfd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const pid_t pid = writerOf(e->d_name, prefix);
        if (pid <= 0 || pid == ::getpid()) {
            continue;
        }
        struct stat st {};
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid()) {
            continue;
        }
        if (::kill(pid, 0) == 0 || errno != ESRCH) {
            continue;
        }
        ::unlinkat(dfd, e->d_name, 0);
    }
    ::closedir(dir);
}

// Follows the symbolic links that the last part of a path leads through,
// to the name a file is finally written under (which need not exist yet).
// As the kernel does, a link in a world-writable sticky folder (such as
// /tmp) is not followed when it belongs to another user than us and the
// folder's owner. Returns an error text, empty on success.
std::string followLinks(const std::string& path, std::string& end) {
    std::string p = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat ls {};
        if (::lstat(p.c_str(), &ls) != 0) {
            if (errno == ENOENT) {
                end = p;
                return {};
            }
            return std::strerror(errno);
        }
        if (!S_ISLNK(ls.st_mode)) {
            end = p;
            return {};
        }
        const std::string folder = folderOf(p);
        struct stat fs {};
        if (::stat(folder.c_str(), &fs) == 0 && (fs.st_mode & S_ISVTX) && (fs.st_mode & S_IWOTH) &&
            ls.st_uid != ::geteuid() && ls.st_uid != fs.st_uid) {
            return "スティッキービットのあるフォルダーにある他のユーザーのシンボリックリンクは"
                   "たどりません: " +
                   shownText(p);
        }
        std::vector<char> buf(PATH_MAX + 1);
        const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size() - 1);
        if (n < 0) {
            return std::strerror(errno);
        }
        const std::string link(buf.data(), static_cast<std::size_t>(n));
        p = !link.empty() && link.front() == '/' ? link : folder + "/" + link;
    }
    return std::strerror(ELOOP);
}

// Why an existing regular file (a canonical path) cannot be replaced by
// renaming a new file over it, or empty when it can.
std::string replaceError(const std::string& target) {
    const std::string folder = folderOf(target);
    struct statx ts {};
    struct statx fs {};
    if (::statx(AT_FDCWD, target.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID | STATX_BASIC_STATS,
                &ts) != 0 ||
        ::statx(AT_FDCWD, folder.c_str(), 0, STATX_MNT_ID | STATX_BASIC_STATS, &fs) != 0) {
        return std::strerror(errno);
    }
    const bool mountIds = (ts.stx_mask & fs.stx_mask & STATX_MNT_ID) != 0;
    if ((mountIds && ts.stx_mnt_id != fs.stx_mnt_id) || ts.stx_dev_major != fs.stx_dev_major ||
        ts.stx_dev_minor != fs.stx_dev_minor) {
        return "ファイルが単独でマウントされていて、名前の付け替えでは置き換えられません";
    }
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return "フォルダーに書き込めません: " + std::string(std::strerror(errno));
    }
    const uid_t me = ::geteuid();
    if ((fs.stx_mode & S_ISVTX) && me != 0 && ts.stx_uid != me && fs.stx_uid != me) {
        return "スティッキービットのあるフォルダーにある他のユーザーのファイルは置き換えられません";
    }
    return {};
}

std::string replaceMessage(const std::string& path, const std::string& why) {
    return "ファイルを置き換えられません: " + shownText(path) + " (" + why +
           ")。その場に書き込むには、ファイル名に - を指定してシェルのリダイレクトで書いて下さい。";
}

}  // namespace zelbo::cli::paths
