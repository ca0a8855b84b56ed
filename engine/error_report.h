#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace zelbo {

// A run-time failure as the common error box reports it.
struct ErrorReport {
    std::int32_t number = 0;  // 0 means no failure
    std::string source;
    std::string description;
    std::string helpFile;
    std::int32_t helpContext = 0;
};

// Failure numbers: every kind of run-time failure has its own.
enum ErrorNumber : std::int32_t {
    kErrOverflow = 6,
    kErrOutOfMemory = 7,
    kErrSubscript = 9,
    kErrInvalidCall = 5,
    kErrUnknown = 51,
};

// A failure raised by the program's own code, carrying its number.
class RunError : public std::runtime_error {
public:
    RunError(std::int32_t number, const std::string& description)
        : std::runtime_error(description), m_number(number) {}
    std::int32_t number() const { return m_number; }

private:
    std::int32_t m_number;
};

// The box's title, "エラー".
inline constexpr const char* kErrorTitle = "エラー";
// The help file named by every report.
inline constexpr const char* kHelpFile = "ZELBO.HLP";

// The message of the common error box in form 1 or 2.
std::string errorMessage(const ErrorReport& report, int form);

// A report for the exception in flight; call it from inside a catch block.
ErrorReport reportCurrentException(const std::string& source);

}  // namespace zelbo
