#pragma once

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

namespace zelbo::test {

// A settings folder of its own for the windows started while it lives:
// XDG_CONFIG_HOME points into a new temporary folder, so that no window of
// a test reads or writes the user's saved premises. The folder goes, and
// the variable is put back, when it ends.
class PrivateConfig {
public:
    PrivateConfig() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelbo-config-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_dir = pattern;
        }
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            m_old = old;
        }
        ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    }
    ~PrivateConfig() {
        if (m_old) {
            ::setenv("XDG_CONFIG_HOME", m_old->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        std::error_code ec;
        if (!m_dir.empty()) {
            std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
            std::filesystem::remove_all(m_dir, ec);
        }
    }
    PrivateConfig(const PrivateConfig&) = delete;
    PrivateConfig& operator=(const PrivateConfig&) = delete;

    const std::string& dir() const { return m_dir; }
    // Where the window keeps the saved parlours and its last premises.
    std::string parlourFile() const { return m_dir + "/zelbo/parlours.conf"; }

private:
    std::string m_dir;
    std::optional<std::string> m_old;
};

// The whole text of a file; empty when there is none.
inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes a file, making the folders it needs.
inline void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace zelbo::test
