#include "error_report.h"

#include <new>

namespace zelbo {

std::string errorMessage(const ErrorReport& report, int form) {
    std::string number;
    if (report.number >= 0) {
        number += ' ';
    }
    number += std::to_string(report.number);
    const std::string tail = " でエラーが発生しました。 \r" + report.description;
    if (form == 1) {
        return "エラー番号 = " + number + "、" + report.source + tail;
    }
    return "エラー番号 " + number + report.source + tail;
}

ErrorReport reportCurrentException(const std::string& source) {
    ErrorReport r;
    r.source = source;
    r.helpFile = kHelpFile;
    try {
        throw;
    } catch (const RunError& e) {
        r.number = e.number();
        r.description = e.what();
    } catch (const std::bad_alloc&) {
        r.number = kErrOutOfMemory;
        r.description = "メモリが不足しています。";
    } catch (const std::out_of_range& e) {
        r.number = kErrSubscript;
        r.description = e.what();
    } catch (const std::overflow_error& e) {
        r.number = kErrOverflow;
        r.description = e.what();
    } catch (const std::exception& e) {
        r.number = kErrInvalidCall;
        r.description = e.what();
    } catch (...) {
        r.number = kErrUnknown;
        r.description = "予期しないエラーです。";
    }
    r.helpContext = r.number;
    return r;
}

}  // namespace zelbo
