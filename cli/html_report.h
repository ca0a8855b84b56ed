#pragma once

#include <string>

#include "analysis/report.h"

namespace zelbo::cli {

// The report as one self-contained HTML page: inline SVG plots, inline CSS,
// nothing fetched from anywhere.
std::string htmlReport(const analysis::ReportData& d);

// The page's table of the premises: a row for each row of the premise table
// with a caption (the croon's entries share one), a row quiet at its default
// left out while it holds it.
std::string premisesTable(const Zentei& z);

}  // namespace zelbo::cli
