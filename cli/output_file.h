#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace zelbo::cli {

// A buffered stream on a file descriptor that remembers whether any write
// failed.
class FdBuf : public std::streambuf {
public:
    explicit FdBuf(int fd = -1) : m_fd(fd) { setp(m_buf, m_buf + sizeof m_buf); }
    void reset(int fd) {
        m_fd = fd;
        m_failed = false;
        setp(m_buf, m_buf + sizeof m_buf);
    }
    bool failed() const { return m_failed; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool drain();
    int m_fd;
    bool m_failed = false;
    char m_buf[1 << 16];
};

// One output file of a run. Prepared before the run starts: a regular file
// (or a name not yet taken) gets an unnamed file in the same folder, which
// takes the target's name only when the run has completed, so the target
// is whole or untouched, and an interrupted or killed run leaves nothing
// behind. A target that is no regular file (a pipe, /dev/null, the
// terminal) is written directly.
class OutputFile {
public:
    OutputFile();
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens the target for writing; an error text when it cannot be written.
    std::string prepare(const std::string& path);
    bool isOpen() const { return m_fd >= 0; }
    std::ostream& stream() { return m_stream; }
    const std::string& path() const { return m_path; }

    // Gives every prepared file its name, all or none: an error text naming
    // the file that failed, empty when all are in place.
    static std::string commitAll(const std::vector<OutputFile*>& files);

    // An error text when two of the targets are the same file (after
    // following symbolic links and "./"), empty otherwise.
    static std::string sameFile(const std::vector<std::string>& paths);

private:
    bool flushed();
    void discard();

    std::string m_path;    // as given
    std::string m_target;  // the name the finished file takes
    std::string m_linked;  // the temporary name while committing
    std::string m_named;   // a named temporary (when unnamed files are not supported)
    bool m_direct = false;
    int m_fd = -1;
    FdBuf m_buf;
    std::ostream m_stream;
};

}  // namespace zelbo::cli
