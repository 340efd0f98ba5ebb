// The Python skeleton: module-level functions raising NotImplementedError, the summary and
// uses as their docstrings. Annotations are not evaluated, so the types they name need not
// exist.
#include "code/skeletonplan.h"
#include "code/skeletontext.h"

namespace virlo {

std::string pythonSkeleton(const SkeletonPlan& plan) {
    std::string out = "# " + skeletonHeading(plan) + "\n\nfrom __future__ import annotations\n";
    for (const SkeletonMethod& method : plan.methods) {
        out += "\n\ndef " + method.identifier + method.parameters + ":\n";
        const std::vector<std::string> doc = docLines(method);
        if (!doc.empty()) {
            out += "    \"\"\"";
            for (size_t k = 0; k < doc.size(); ++k) {
                const std::string indent = k == 0 || doc[k].empty() ? "" : "    ";
                out += indent + docstringText(doc[k]) + "\n";
            }
            out += "    \"\"\"\n";
        }
        for (const std::string& line : textLines(method.procedure))
            out += "    #" + (line.empty() ? "" : " " + line) + "\n";
        out += "    raise NotImplementedError(" + notWrittenMessage(method) + ")\n";
    }
    return out;
}

} // namespace virlo
