#include "code/planfromcode.h"

namespace virlo {

ImportReport putCodeTreeInPlan(App&, const CodeTree& tree) {
    ImportReport report;
    report.counts = tree.counts;
    return report; // TODO(import)
}

std::string importReportText(const ImportReport&) {
    return {}; // TODO(import)
}

} // namespace virlo
