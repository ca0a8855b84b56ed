#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace zelbo::testing {

// Switches the process to a locale generated into a folder of the test's
// own (comma-decimal locales such as de_DE.UTF-8 need not be installed), and
// back to "C" when it goes. `active()` is false when the locale could not
// be made.
class ProcessLocale {
public:
    explicit ProcessLocale(const std::string& name) {
        if (name == "C") {
            m_active = std::setlocale(LC_ALL, "C") != nullptr;
            return;
        }
        static const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                                 ("zelbo_locales_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::string source = name.substr(0, name.find('.'));
        if (!std::filesystem::exists(dir / name)) {
            const std::string cmd = "localedef -i " + source + " -f UTF-8 '" +
                                    (dir / name).string() + "' >/dev/null 2>&1";
            [[maybe_unused]] const int status = std::system(cmd.c_str());
        }
        ::setenv("LOCPATH", dir.c_str(), 1);
        m_active = std::setlocale(LC_ALL, name.c_str()) != nullptr;
    }
    ~ProcessLocale() {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
    }
    bool active() const { return m_active; }
    // The decimal point of the C library's own number output.
    static std::string printfPoint() {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 0.5);
        return std::string(1, buf[1]);
    }

private:
    bool m_active = false;
};

}  // namespace zelbo::testing
