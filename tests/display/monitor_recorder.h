#pragma once

// A recording of a sound server's null-sink monitor, with the times its
// pieces arrived, so that a frame can be placed on this process's clock; and
// the child processes (the server, the recorder) it takes.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "assets/wav_file.h"

namespace zelbo::monitor {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// A child process with its standard output on a pipe (or nowhere) and its
// standard error in a log file.
struct Child {
    pid_t pid = -1;
    int out = -1;

    bool start(const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::string& log, bool pipeOut) {
        int fds[2] = {-1, -1};
        if (pipeOut && ::pipe(fds) != 0) {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (pipeOut) {
            posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
            posix_spawn_file_actions_addclose(&actions, fds[0]);
            posix_spawn_file_actions_addclose(&actions, fds[1]);
        } else {
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        }
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        std::vector<char*> argv;
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env) {
            envp.push_back(const_cast<char*>(e.c_str()));
        }
        envp.push_back(nullptr);
        const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (pipeOut) {
            ::close(fds[1]);
            out = fds[0];
        }
        if (rc != 0) {
            pid = -1;
            return false;
        }
        return true;
    }

    // Waits for the child to end by itself; its exit status, or -1.
    int wait(double seconds) {
        const auto until = Clock::now() + Seconds(seconds);
        while (pid > 0) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (Clock::now() > until) {
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    void end() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            if (wait(3.0) == -1 && pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                pid = -1;
            }
        }
        if (out >= 0) {
            ::close(out);
            out = -1;
        }
    }
};

inline std::string readLog(const std::string& path) {
    std::string error;
    const auto bytes = sound::readFile(path, &error);
    return bytes ? std::string(bytes->begin(), bytes->end()) : error;
}

// The environment of this process, as "NAME=value" lines.
inline std::vector<std::string> environment() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    return env;
}

// Records the null sink's monitor and notes when each piece arrived, so
// that a frame of the recording can be placed on the test's own clock.
class MonitorRecorder {
public:
    ~MonitorRecorder() { stop(); }

    explicit MonitorRecorder(int rate) : m_rate(rate) {}

    // Records the sink "rec" of the server the environment names.
    bool start(const std::vector<std::string>& env, const std::string& log) {
        const std::string rate = "--rate=" + std::to_string(m_rate);
        if (!m_parec.start({"parec", "-d", "rec.monitor", "--raw", "--format=s16le", rate,
                            "--channels=1", "--latency-msec=5"},
                           env, log, true)) {
            return false;
        }
        m_reader = std::thread([this] { read(); });
        return true;
    }

    void stop() {
        if (m_parec.pid > 0) {
            ::kill(m_parec.pid, SIGTERM);
        }
        if (m_reader.joinable()) {
            m_reader.join();
        }
        m_parec.end();
    }

    std::vector<float> samples() const {
        std::vector<float> x(m_bytes.size() / 2);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const auto v = static_cast<std::int16_t>(m_bytes[2 * i] | (m_bytes[2 * i + 1] << 8));
            x[i] = static_cast<float>(v) / 32768.0f;
        }
        return x;
    }

    // The frame of the recording that reached the monitor at time t. No
    // frame arrives here before it reached the monitor, so the earliest
    // arrival less the frames before it, among the pieces that arrived
    // about then, places the frames no earlier than they were: a latency
    // measured with it is never too small.
    std::ptrdiff_t frameAt(Clock::time_point t) const {
        Clock::time_point zero = Clock::time_point::max();
        for (const auto& [frames, when] : m_arrivals) {
            if (std::abs(Seconds(when - t).count()) < 1.5) {
                zero = std::min(zero, when - std::chrono::duration_cast<Clock::duration>(
                                                 Seconds(static_cast<double>(frames) / m_rate)));
            }
        }
        return static_cast<std::ptrdiff_t>(std::floor(Seconds(t - zero).count() * m_rate));
    }

    // Waits until the recording holds some frames; false if it does not
    // within the time.
    bool waitFor(std::size_t frames, double seconds) const {
        const auto until = Clock::now() + Seconds(seconds);
        while (m_frames.load() < frames) {
            if (Clock::now() > until) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

private:
    void read() {
        std::uint8_t buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_parec.out, buffer, sizeof buffer);
            const Clock::time_point when = Clock::now();
            if (n <= 0) {
                return;
            }
            m_bytes.insert(m_bytes.end(), buffer, buffer + n);
            m_arrivals.emplace_back(m_bytes.size() / 2, when);
            m_frames.store(m_bytes.size() / 2);
        }
    }

    int m_rate;
    Child m_parec;
    std::thread m_reader;
    std::vector<std::uint8_t> m_bytes;
    std::vector<std::pair<std::size_t, Clock::time_point>> m_arrivals;
    std::atomic<std::size_t> m_frames{0};
};

// The frame in [from, to) where the recording best matches the cue's
// frames [skip, window), and how well (1: the same shape).
inline std::pair<std::ptrdiff_t, double> bestMatch(const std::vector<float>& rec,
                                                   const std::vector<float>& cue,
                                                   std::ptrdiff_t from, std::ptrdiff_t to,
                                                   std::size_t skip, std::size_t window) {
    double cueEnergy = 0.0;
    for (std::size_t i = skip; i < window; ++i) {
        cueEnergy += static_cast<double>(cue[i]) * cue[i];
    }
    std::pair<std::ptrdiff_t, double> best{-1, -2.0};
    from = std::max<std::ptrdiff_t>(from, 0);
    to = std::min<std::ptrdiff_t>(to, static_cast<std::ptrdiff_t>(rec.size() - window));
    for (std::ptrdiff_t at = from; at < to; ++at) {
        double dot = 0.0;
        double energy = 0.0;
        for (std::size_t i = skip; i < window; ++i) {
            const double r = rec[static_cast<std::size_t>(at) + i];
            dot += r * cue[i];
            energy += r * r;
        }
        const double c = energy > 0.0 ? dot / std::sqrt(energy * cueEnergy) : 0.0;
        if (c > best.second) {
            best = {at, c};
        }
    }
    return best;
}

}  // namespace zelbo::monitor
