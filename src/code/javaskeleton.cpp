// The Java skeleton: one public class named after the project, its methods static and
// throwing UnsupportedOperationException, the types the plan names without defining them
// as empty nested classes.
#include "code/skeletonplan.h"
#include "code/skeletontext.h"

namespace virlo {
namespace {

// Each line gives one comment line; one whose text comes out empty becomes a bare "//" with no
// trailing space.
void lineComments(std::string& out, const std::string& indent,
                  const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const std::string text = lineCommentText(line, SkeletonLanguage::Java);
        out += indent + "//" + (text.empty() ? "" : " " + text) + "\n";
    }
}

void javadoc(std::string& out, const std::string& indent, const std::vector<std::string>& lines) {
    if (lines.empty())
        return;
    out += indent + "/**\n";
    for (const std::string& line : lines) {
        const std::string text = javadocText(line);
        out += indent + " *" + (text.empty() ? "" : " " + text) + "\n";
    }
    out += indent + " */\n";
}

} // namespace

std::string javaSkeleton(const SkeletonPlan& plan) {
    std::string out;
    lineComments(out, "", {skeletonHeading(plan)});
    // Only the blank line between heading and imports depends on there being imports; the one
    // before the class is always written below.
    if (!plan.includes.empty())
        out += "\n";
    for (const std::string& import : plan.includes)
        out += "import " + import + ";\n";
    out += "\npublic class " + plan.className + " {\n";
    if (!plan.newTypes.empty()) {
        lineComments(out, "    ",
                     {"Typer som planen bruker, men ikke beskriver: tomme her, så filen kan "
                      "oversettes."});
        for (const std::string& type : plan.newTypes)
            out += "    static class " + type + " {}\n";
    }
    // The first method follows the opening brace directly, unless nested types stand there; then
    // it too needs a blank line before it.
    bool first = plan.newTypes.empty();
    for (const SkeletonMethod& method : plan.methods) {
        if (!first)
            out += "\n";
        first = false;
        javadoc(out, "    ", docLines(method));
        // Nothing is added around the parameters here, so they must bring their own parentheses.
        out += "    public static void " + method.identifier + method.parameters + " {\n";
        lineComments(out, "        ", textLines(method.procedure));
        // The message goes in unquoted, so notWrittenMessage must give a complete Java expression,
        // quotes included. The procedure's lines above it are comments, leaving this throw as the
        // body's only statement.
        out += "        throw new UnsupportedOperationException(" + notWrittenMessage(method) +
               ");\n    }\n";
    }
    out += "}\n";
    return out;
}

} // namespace virlo
