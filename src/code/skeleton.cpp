/*
 * Turns the stored plan into the text of one source file. codeSkeleton lets skeletonPlanOf gather
 * the methods into a SkeletonPlan, with parameters checked and names made legal and distinct, and
 * hands that to the writer for the chosen language. Names are settled last, because they depend on
 * the types found in all the parameter lists. The heading, doc lines and failure message are made
 * here as well, in Norwegian, for a writer such as pythonSkeleton to place.
 */
#include "code/skeleton.h"

#include <algorithm>
#include <unordered_set>

#include "code/doccomments.h"
#include "code/planmethodname.h"
#include "code/skeletonnames.h"
#include "code/skeletonparameters.h"
#include "code/skeletonplan.h"
#include "code/skeletontext.h"
#include "core/codec.h"
#include "core/store.h"
#include "export/linkednames.h"

namespace virlo {
namespace {

// An empty name has no character to find either, so it counts as no method.
bool namesAMethod(std::string_view name) {
    return name.find_first_not_of(" \t\r\n\f\v") != std::string_view::npos;
}

// The names that name links to and that the plan itself holds, in link order and without repeats.
// The set keeps views, not copies, so the text behind targetsOf must stay alive through the loop.
std::vector<std::string> usesOf(const Store& store, const LinkedNames& links,
                                std::string_view name) {
    std::vector<std::string> uses;
    std::unordered_set<std::string_view> seen;
    for (std::string_view used : links.targetsOf(name))
        if (namesAMethod(used) && store.lastItemIndexNamed(used) >= 0 && seen.insert(used).second)
            uses.emplace_back(used);
    return uses;
}

} // namespace

// The match is exact, so "CPP" or "C++" gives nullopt.
std::optional<SkeletonLanguage> skeletonLanguageNamed(std::string_view name) {
    if (name == "cpp")
        return SkeletonLanguage::Cpp;
    if (name == "python")
        return SkeletonLanguage::Python;
    if (name == "java")
        return SkeletonLanguage::Java;
    return std::nullopt;
}

bool hasSkeletonMethods(const Store& store) {
    const auto& items = store.itemList.lines();
    return std::any_of(items.begin(), items.end(), [](const std::string& record) {
        return namesAMethod(tagValueIn(record, "methodName"));
    });
}

// A project called "Min plan" becomes "Min_plan", and one without a usable character "Plan".
std::string javaClassName(const Store& store) {
    std::string name = nearestIdentifier(store.projectName, SkeletonLanguage::Java, "Plan");
    // The class must not hide a type its methods may name, nor the exception they throw.
    for (const JavaKnownType& known : javaKnownTypes())
        if (name == known.name)
            return name + "_";
    return name;
}

std::string javaFileName(const Store& store) {
    return javaClassName(store) + ".java";
}

// Works in two passes: the first reads the cells in plan order and collects parameters and types,
// the second gives out function names. parameterCounts runs parallel to plan.methods, so a cell
// that is skipped must add to neither.
SkeletonPlan skeletonPlanOf(const Store& store, SkeletonLanguage language) {
    SkeletonPlan plan;
    plan.projectName = oneLine(store.projectName);
    plan.className = javaClassName(store);
    const LinkedNames links(store);
    std::vector<int> parameterCounts;
    for (int i = 0; i < store.itemList.count(); ++i) {
        const std::string& record = store.itemList.line(i);
        const std::string name = getTagValue(record, "methodName");
        if (!namesAMethod(name))
            continue; // nothing a function could be called
        SkeletonMethod method;
        method.planName = oneSpaced(name);
        // Read as the comparison with code reads it, so that a skeleton matches its plan.
        const PlanMethodName split = planMethodName(method.planName);
        // Still the plan's own spelling, such as "Store::f"; the second pass turns it into
        // "Store_f".
        method.identifier = split.name;
        int count = 0;
        if (split.parameters != "()") {
            ParameterCheck check = checkParameters(split.parameters, language);
            if (check.usable) {
                method.parameters = split.parameters;
                count = check.count;
                plan.includes.merge(check.includes);
                plan.newTypes.merge(check.newTypes);
            } else {
                // The function is then written with "()" and a count of 0, and docLines tells the
                // reader which parameters were left out.
                method.droppedParameters = split.parameters;
            }
        }
        if (method.parameters.empty())
            method.parameters = "()";
        method.summary = getTagValue(record, "shortDescription");
        method.procedure = store.getLongDescription(i);
        method.uses = usesOf(store, links, name);
        plan.methods.push_back(std::move(method));
        parameterCounts.push_back(count);
    }
    // Function names are given once every type the parameters name is known: in C++ a
    // function would hide a type of its name from the functions after it.
    SkeletonNames names(language != SkeletonLanguage::Python);
    // A method named like one of these types gets a number instead: "Vec" becomes "Vec_2" when a
    // parameter list names the type Vec. Java needs no such step, as its methods and types do not
    // share a name space.
    if (language == SkeletonLanguage::Cpp)
        for (const std::string& type : plan.newTypes)
            names.keep(type);
    if (language == SkeletonLanguage::Java)
        plan.newTypes.erase(plan.className); // the class itself has that name
    for (size_t k = 0; k < plan.methods.size(); ++k) {
        SkeletonMethod& method = plan.methods[k];
        const std::string wanted = nearestIdentifier(method.identifier, language);
        // A name can change twice: here because it is not legal in the language, and below because
        // it is taken. Either change sets renamed, so that docLines shows the name in the plan.
        // Two Python methods "save" become "save" and "save_2", and only the second is marked.
        method.renamed = wanted != method.identifier;
        method.identifier = names.give(wanted, parameterCounts[k]);
        method.renamed = method.renamed || method.identifier != wanted;
    }
    return plan;
}

// The summary comes first, then the uses, the plan's name if it was changed, and any dropped
// parameters. The result is empty when there is none of these, and pythonSkeleton then writes no
// docstring.
std::vector<std::string> docLines(const SkeletonMethod& method) {
    std::vector<std::string> lines = textLines(method.summary);
    // Puts a blank line before the paragraph only when something precedes it, so the doc comment
    // does not open with one.
    auto paragraph = [&lines](const std::string& text) {
        if (!lines.empty())
            lines.emplace_back();
        lines.push_back(text);
    };
    if (!method.uses.empty()) {
        std::string uses;
        for (const std::string& used : method.uses)
            uses += (uses.empty() ? "" : ", ") + oneLine(used);
        paragraph("Bruker: " + uses);
    }
    if (method.renamed)
        paragraph("Navnet i planen: " + oneLine(method.planName));
    if (!method.droppedParameters.empty())
        paragraph("Parametrene " + method.droppedParameters +
                  " kan ikke stå slik i koden, så funksjonen tar ingen ennå.");
    return lines;
}

std::string skeletonHeading(const SkeletonPlan& plan) {
    const std::string of = plan.projectName.empty() ? "" : " «" + plan.projectName + "»";
    return "Kodeskjelett av planen" + of +
           ", laget av Virlo. Hver funksjon feiler til den er skrevet.";
}

// Already a quoted literal, so a writer puts it into the source without adding quotes.
std::string notWrittenMessage(const SkeletonMethod& method) {
    return stringLiteral("Ikke skrevet ennå: " + method.planName);
}

std::string codeSkeleton(const Store& store, SkeletonLanguage language) {
    const SkeletonPlan plan = skeletonPlanOf(store, language);
    switch (language) {
    case SkeletonLanguage::Cpp:
        return cppSkeleton(plan);
    case SkeletonLanguage::Python:
        return pythonSkeleton(plan);
    case SkeletonLanguage::Java:
        return javaSkeleton(plan);
    }
    // Reached only for a value that is none of the enumerators.
    return {};
}

} // namespace virlo
