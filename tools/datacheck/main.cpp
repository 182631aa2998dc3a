// datacheck <base folder>: loads every file of <base folder>/data through the
// game's readers; prints one "path: reason" line per problem and a summary,
// and exits non-zero when anything would not load.
#include <iostream>

#include "datacheck.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: datacheck <folder holding data/>\n";
        return 2;
    }
    const DataCheck::cReport report = DataCheck::checkDataSet(argv[1]);
    for (const std::string& line : report.problems)
        std::cout << line << '\n';
    std::cout << "datacheck: " << report.checked << " files checked, " << report.skipped << " skipped, "
              << report.problems.size() << " problem(s)\n";
    return report.problems.empty() ? 0 : 1;
}
