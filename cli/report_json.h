#pragma once

#include <string>

#include "analysis/report.h"

namespace zelbo::cli {

// The report's figures as JSON (UTF-8, keys in a fixed order).
std::string jsonReport(const analysis::ReportData& d);

// The report's "premises" object: a key a row, in the rows' order; rows that
// share a key make an array, a choice with a text key gives its text too,
// and a row quiet at its default is left out while it holds it.
std::string jsonPremises(const Zentei& z);

}  // namespace zelbo::cli
