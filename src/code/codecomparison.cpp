/*
 * Matches the method names on the plan's items with the definitions read from code and sorts the
 * disagreements into the lists of a CodeComparison. Both sides become integers: a plan name gets
 * an id at its first appearance, a definition keeps its index in the tree, and plannedAs leads
 * from a definition back to the plan names that matched it. Uses then meet as pairs of plan name
 * ids, whether they come from a call or from a link. The order of the passes matters: items fill
 * the ids that the others read, calls fill usesMade before the links are checked against it, and
 * links fill planLinks before the last pass over the calls.
 */
#include "code/codecomparison.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "code/planmethodname.h"
#include "core/codec.h"
#include "core/store.h"

namespace virlo {
namespace {

using Names = std::unordered_map<std::string_view, std::vector<int>>;

// What one distinct plan method name matches.
struct PlannedName {
    // Indexes into CodeTree::definitions; empty when nothing matched. The first one supplies the
    // file and line shown in the report.
    std::vector<int> definitions; // its definitions, ascending
    // True only when the name was found but no definition has the planned parameters; definitions
    // then holds all that share the name.
    bool parametersDiffer = false;
    std::string plannedParameters;
};

std::string planNameOf(const CodeDefinition& d) {
    return d.qualifiedName + d.parameters;
}

// One key for an ordered pair of plan name ids.
std::uint64_t pairKey(int user, int used) {
    // The casts through 32 bits keep a negative id from spreading its sign over the upper half.
    // User 1 and used 2 give 0x0000000100000002, the reverse pair 0x0000000200000001, so direction
    // is kept.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(user)) << 32) |
           static_cast<std::uint32_t>(used);
}

// Looks definitions up by name for the plan. The index keys are views, those of byQualifiedName_
// into the tree's own strings, so the tree must outlive the matcher and stay unchanged.
class Matcher {
public:
    explicit Matcher(const CodeTree& tree) {
        const auto& defs = tree.definitions;
        parameters_.reserve(defs.size());
        for (size_t k = 0; k < defs.size(); ++k) {
            const std::string_view qualified = defs[k].qualifiedName;
            // Indexes are added in rising order, which keeps every match list ascending without a
            // sort.
            byQualifiedName_[qualified].push_back(static_cast<int>(k));
            byLastPart_[lastNamePart(qualified)].push_back(static_cast<int>(k));
            parameters_.push_back(comparableForm(defs[k].parameters));
        }
    }

    PlannedName match(std::string_view methodName) const {
        PlanMethodName planned = planMethodName(methodName);
        // "Store::lesBilag" finds only definitions with that whole name, while "lesBilag" also
        // finds "Plan.lesBilag".
        const Names& index = isQualifiedName(planned.name) ? byQualifiedName_ : byLastPart_;
        PlannedName result;
        // A name that is only a parameter list names nothing.
        const auto found = planned.name.empty() ? index.end() : index.find(planned.name);
        if (found != index.end()) {
            for (int d : found->second)
                if (parameters_[static_cast<size_t>(d)] == planned.parameters)
                    result.definitions.push_back(d);
            // With (int) and (double) in the code, a plan of (int) keeps the first alone; a plan
            // of (char) equals neither, so both are kept and marked as differing.
            if (result.definitions.empty()) {
                result.definitions = found->second;
                result.parametersDiffer = true;
            }
        }
        // Moved last, since the loop above still compares against it.
        result.plannedParameters = std::move(planned.parameters);
        return result;
    }

    const std::string& parametersOf(int d) const { return parameters_[static_cast<size_t>(d)]; }

private:
    Names byQualifiedName_;
    Names byLastPart_;
    std::vector<std::string> parameters_; // of each definition, in comparable form
};

// Two candidates give for example "planlagt (char), i koden (int) eller (double)".
std::string differenceText(const PlannedName& planned, const Matcher& matcher) {
    std::string text = "planlagt " + planned.plannedParameters + ", i koden ";
    for (size_t k = 0; k < planned.definitions.size(); ++k) {
        if (k > 0)
            text += " eller ";
        text += matcher.parametersOf(planned.definitions[k]);
    }
    return text;
}

} // namespace

bool CodeComparison::allMatch() const {
    // The unresolved and ambiguous counts do not stand in the way of a full match. missingCells
    // needs no test, being filled together with missingDefinitions.
    return missingDefinitions.empty() && unplannedDefinitions.empty() && unmadeUses.empty() &&
           unplannedCalls.empty() && differingParameters.empty();
}

CodeComparison compareWithCode(const Store& store, const CodeTree& tree) {
    return compareWithCode(store, tree, resolveCalls(tree));
}

CodeComparison compareWithCode(const Store& store, const CodeTree& tree,
                               const ResolvedCalls& calls) {
    const auto& defs = tree.definitions;
    const Matcher matcher(tree);
    CodeComparison out;
    out.unresolvedCalls = calls.unresolved;
    out.ambiguousCalls = calls.ambiguous;

    // Each distinct name of the plan once: twin cells share what their name matches.
    std::unordered_map<std::string_view, int> idOfName;
    // Indexed by the ids in idOfName; an id is the size of this vector just before its entry is
    // added.
    std::vector<PlannedName> planned;
    // The plan names whose definitions each definition is.
    std::vector<std::vector<int>> plannedAs(defs.size());
    for (int i = 0; i < store.itemList.count(); ++i) {
        const std::string_view name = tagValueIn(store.itemList.line(i), "methodName");
        if (name.empty())
            continue;
        // Counted per cell, before equal names are merged, so twin cells count as two.
        ++out.plannedMethods;
        auto [at, isNew] = idOfName.try_emplace(name, static_cast<int>(planned.size()));
        if (isNew) {
            planned.push_back(matcher.match(name));
            for (int d : planned.back().definitions)
                plannedAs[static_cast<size_t>(d)].push_back(at->second);
        }
        // Taken after the push_back above, which may move the vector's elements.
        const PlannedName& p = planned[static_cast<size_t>(at->second)];
        // Runs for twin cells too, so each of them gets its own entry and its own place in
        // missingCells.
        if (p.definitions.empty()) {
            out.missingDefinitions.push_back({std::string(name), "", "", 0, i});
            out.missingCells.push_back(i);
        } else if (p.parametersDiffer) {
            const CodeDefinition& d = defs[static_cast<size_t>(p.definitions.front())];
            out.differingParameters.push_back(
                {std::string(name), differenceText(p, matcher), d.file, d.line, i});
        }
    }

    for (size_t d = 0; d < defs.size(); ++d)
        if (plannedAs[d].empty())
            out.unplannedDefinitions.push_back(
                {planNameOf(defs[d]), "", defs[d].file, defs[d].line, -1});

    // The calls a definition makes, by index; none for one the resolution left out.
    auto callsOf = [&calls, &defs](size_t d) -> const std::vector<ResolvedCall>& {
        // Static, so that the lambda can return a reference that outlives the call.
        static const std::vector<ResolvedCall> none;
        return d < calls.calls.size() ? calls.calls[d] : none;
    };
    auto isDefinition = [&defs](int t) { return t >= 0 && static_cast<size_t>(t) < defs.size(); };

    // The uses between plan names that the code makes. A call between two definitions of one
    // plan name (overloads, a name matching in several classes) is no use: the board has no
    // link from a method to itself.
    std::unordered_set<std::uint64_t> usesMade;
    for (size_t d = 0; d < defs.size(); ++d)
        for (const ResolvedCall& call : callsOf(d)) {
            if (!isDefinition(call.target) || static_cast<size_t>(call.target) == d)
                continue;
            // A definition can bear several plan names, such as "lagre" and "Store::lagre". If it
            // calls one planned as "les", both pairs are recorded, and either link in the plan
            // counts as made.
            for (int user : plannedAs[d])
                for (int used : plannedAs[static_cast<size_t>(call.target)])
                    if (user != used)
                        usesMade.insert(pairKey(user, used));
        }

    std::unordered_set<std::uint64_t> planLinks;
    for (int j = 0; j < store.linkList.count(); ++j) {
        const std::string_view record = store.linkList.line(j);
        const auto user = idOfName.find(tagValueIn(record, "linkSource"));
        const auto used = idOfName.find(tagValueIn(record, "linkTarget"));
        // Links naming no cell are no uses; neither is one of a method to itself.
        if (user == idOfName.end() || used == idOfName.end() || user->second == used->second)
            continue;
        // A repeated link is handled once. The pair is recorded before the tests below, so the
        // last pass also knows links that are skipped or reported here.
        if (!planLinks.insert(pairKey(user->second, used->second)).second)
            continue;
        const PlannedName& from = planned[static_cast<size_t>(user->second)];
        const PlannedName& to = planned[static_cast<size_t>(used->second)];
        // A name without definitions is already listed as missing, so its uses are not reported as
        // well.
        if (from.definitions.empty() || to.definitions.empty() ||
            usesMade.contains(pairKey(user->second, used->second)))
            continue;
        const CodeDefinition& d = defs[static_cast<size_t>(from.definitions.front())];
        out.unmadeUses.push_back({std::string(user->first) + " → " + std::string(used->first), "",
                                  d.file, d.line, store.lastItemIndexNamed(user->first)});
    }

    for (size_t d = 0; d < defs.size(); ++d)
        for (const ResolvedCall& call : callsOf(d)) {
            if (!isDefinition(call.target) || static_cast<size_t>(call.target) == d)
                continue;
            const auto& users = plannedAs[d];
            const auto& used = plannedAs[static_cast<size_t>(call.target)];
            // A call to or from an unplanned definition is left out, as that definition has its
            // own entry already.
            if (users.empty() || used.empty())
                continue;
            // One shown pair is enough. Equal ids count as shown, because both ends then belong to
            // the same plan name and the board cannot link it to itself.
            bool shown = false;
            for (int u : users)
                for (int v : used)
                    shown = shown || u == v || planLinks.contains(pairKey(u, v));
            if (!shown)
                out.unplannedCalls.push_back(
                    {planNameOf(defs[d]) + " → " +
                         planNameOf(defs[static_cast<size_t>(call.target)]),
                     "", defs[d].file, call.line, -1});
        }
    return out;
}

} // namespace virlo
