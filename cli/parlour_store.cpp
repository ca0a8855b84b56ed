#include "cli/parlour_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/output_file.h"
#include "engine/shown_text.h"

namespace zelbo::cli {

namespace {

// The largest file read: far beyond any number of parlours a player keeps.
constexpr std::size_t kMaxFileBytes = 4 << 20;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Makes the folder and those above it that are missing, private to the user.
bool makeFolders(const std::string& folder) {
    struct stat st {};
    if (folder.empty() || ::stat(folder.c_str(), &st) == 0) {
        return true;
    }
    if (!makeFolders(folderOf(folder))) {
        return false;
    }
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Reads a whole file; false with errno set when it cannot.
bool readAll(const std::string& path, std::string& out, bool& missing) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        return false;
    }
    out.clear();
    char buf[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int e = errno;
            ::close(fd);
            errno = e;
            return false;
        }
        if (n == 0) {
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() > kMaxFileBytes) {
            ::close(fd);
            errno = EFBIG;
            return false;
        }
    }
    ::close(fd);
    return true;
}

// Holds the folder's lock while the file is read, changed and written, so
// that two starts of the program saving at once both keep what they saved.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
        : m_fd(::open((folder + "/.parlours.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (m_fd >= 0) {
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FolderLock() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

// Writes a text to a file whole or not at all.
std::string writeWhole(const std::string& path, const std::string& text) {
    OutputFile out;
    if (std::string e = out.prepare(path); !e.empty()) {
        return e;
    }
    out.stream() << text;
    out.stream().flush();
    if (out.failed()) {
        return out.writeError();
    }
    return OutputFile::commitAll({&out});
}

}  // namespace

std::string parlourFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            return {};
        }
        folder = std::string(home) + "/.config";
    }
    return folder + "/zelbo/parlours.conf";
}

ParlourLoad loadParlours(const std::string& path) {
    ParlourLoad load;
    if (path.empty()) {
        load.error =
            "保存した店のファイルの場所がわかりません (HOME も XDG_CONFIG_HOME もありません)。";
        return load;
    }
    std::string text;
    bool missing = false;
    if (!readAll(path, text, missing)) {
        if (!missing) {
            load.error = std::string("保存した店のファイルを読めません: ") + shownText(path) +
                         ": " +
                         (errno == EFBIG ? std::string("大きすぎます") : std::strerror(errno));
        }
        return load;
    }
    load.file = parseParlours(text);
    return load;
}

std::string updateParlours(const std::string& path,
                           const std::function<void(ParlourFile&)>& change) {
    if (path.empty()) {
        return "保存した店のファイルの場所がわかりません (HOME も XDG_CONFIG_HOME もありません)。";
    }
    const std::string folder = folderOf(path);
    if (!makeFolders(folder)) {
        return std::string("フォルダーを作れません: ") + shownText(folder) + ": " +
               std::strerror(errno);
    }
    FolderLock lock(folder);
    std::string text;
    bool missing = false;
    ParlourFile file;
    if (readAll(path, text, missing)) {
        file = parseParlours(text);
        if (!file.problems.empty()) {
            // What could not be read is kept, for the user to mend by hand.
            if (std::string e = writeWhole(path + ".bak", text); !e.empty()) {
                return e;
            }
        }
    } else if (!missing) {
        return std::string("保存した店のファイルを読めません: ") + shownText(path) + ": " +
               (errno == EFBIG ? std::string("大きすぎます") : std::strerror(errno));
    }
    change(file);
    return writeWhole(path, formatParlours(file));
}

std::string problemText(const std::string& path, const ParlourProblem& problem) {
    return shownText(path) + ":" + std::to_string(problem.line) + ": " + problem.message;
}

ParlourPick pickParlour(const std::string& path, const std::string& name) {
    ParlourPick pick;
    const ParlourLoad load = loadParlours(path);
    if (!load.error.empty()) {
        pick.errors.push_back(load.error);
        return pick;
    }
    const Parlour* p = load.file.find(name);
    if (p == nullptr) {
        std::string known;
        for (const Parlour& q : load.file.parlours) {
            known += (known.empty() ? "" : "、") + shownText(q.name);
        }
        pick.errors.push_back(std::string("保存した店にありません: ") + shownText(name) + " (" +
                              shownText(path) +
                              (known.empty() ? std::string(" に店はありません)")
                                             : std::string(" の店: ") + known + ")"));
        return pick;
    }
    // Lines of this parlour that could not be read make it unusable: a
    // premise would silently take its default.
    const int from = p->line;
    int to = 1 << 30;
    for (const Parlour& q : load.file.parlours) {
        if (q.line > from) {
            to = std::min(to, q.line);
        }
    }
    if (load.file.last && load.file.last->line > from) {
        to = std::min(to, load.file.last->line);
    }
    for (const ParlourProblem& problem : load.file.problems) {
        if (problem.line > from && problem.line < to) {
            pick.errors.push_back(problemText(path, problem));
        }
    }
    for (const ParlourProblem& problem : checkParlour(*p)) {
        pick.errors.push_back(problemText(path, problem));
    }
    pick.texts = p->texts;
    return pick;
}

}  // namespace zelbo::cli
