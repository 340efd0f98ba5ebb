// The C++ skeleton: the headers its parameters need, empty types for the names the plan uses
// without defining them, and each function in namespace plan (so that none clashes with the
// C library's names), throwing std::logic_error.
#include "code/skeletonplan.h"
#include "code/skeletontext.h"

namespace virlo {
namespace {

void comment(std::string& out, const std::string& indent, const std::string& marker,
             const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const std::string text = lineCommentText(line, SkeletonLanguage::Cpp);
        out += indent + marker + (text.empty() ? "" : " " + text) + "\n";
    }
}

} // namespace

std::string cppSkeleton(const SkeletonPlan& plan) {
    std::string out;
    comment(out, "", "//", {skeletonHeading(plan)});
    out += "\n#include <stdexcept>\n";
    for (const std::string& header : plan.includes)
        out += "#include " + header + "\n";
    out += "\nnamespace plan {\n";
    if (!plan.newTypes.empty()) {
        out += "\n";
        comment(out, "", "//",
                {"Typer som planen bruker, men ikke beskriver: tomme her, så filen kan "
                 "oversettes."});
        for (const std::string& type : plan.newTypes)
            out += "struct " + type + " {};\n";
    }
    for (const SkeletonMethod& method : plan.methods) {
        out += "\n";
        comment(out, "", "///", docLines(method));
        out += "void " + method.identifier + method.parameters + " {\n";
        comment(out, "    ", "//", textLines(method.procedure));
        out += "    throw ::std::logic_error(" + notWrittenMessage(method) + ");\n}\n";
    }
    out += "\n} // namespace plan\n";
    return out;
}

} // namespace virlo
