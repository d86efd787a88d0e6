#pragma once

#include <string>
#include <vector>

#include "layout/PrintSurface.h"
#include "run/Request.h"

namespace talbreno::run {

// How a run's document describes itself, from the archived statements it holds (their keys,
// in printing order), the run's request and the département's name: the numbers as title
// and keywords, the funds, activities and period as subject, and the last day of the period
// (the date the statements are drawn up to) as its date. Made from the data alone, so a
// reprint of the same statements is described as their first printing.
DocumentDescription DescribeStatements(const std::vector<std::string>& keys, const Request& request,
                                       const std::string& departement);

}  // namespace talbreno::run
