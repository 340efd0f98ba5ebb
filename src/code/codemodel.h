// What reading code finds: the function and method definitions of a source tree, each with
// its name, parameters, comment, place and the calls it makes, and the counts of what could
// not be read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace virlo {

enum class CodeLanguage { C, Cpp, Python, Java };

// One call in a definition's body, as written: the called name's last part ("lesBilag" of
// "bilag.lesBilag(...)" or "Store::lesBilag(...)") and what stands before it ("bilag",
// "Store", "self"; empty for a plain call).
struct CodeCall {
    std::string name;
    std::string qualifier;
    int line = 0; // 1-based
};

struct CodeDefinition {
    // Enclosing classes and the declarator's own qualifier joined by the language's separator
    // ("Store::lastItemIndexNamed", "Plan.lesBilag", "Outer.inner"); namespaces, packages and
    // modules are not part of it.
    std::string qualifiedName;
    // The parameter list as written, parentheses included, every run of white space one space:
    // "(std::string_view name)", "()".
    std::string parameters;
    std::string scope;   // the qualified name without its last part; empty at file level
    std::string summary; // the first sentence of the doc comment or docstring
    std::string comment; // the whole comment, its markers taken off; empty when there is none
    std::string file;    // relative to the folder read, with "/" between its parts
    int line = 0;        // 1-based line of the definition's first line
    CodeLanguage language = CodeLanguage::C;
    std::vector<CodeCall> calls; // in the order they stand
};

struct CodeReadCounts {
    std::int64_t filesRead = 0;           // source files parsed, those with errors included
    std::int64_t filesWithErrors = 0;     // parsed as far as the parser recovered
    std::int64_t binarySkipped = 0;       // a source ending, but not text
    std::int64_t unreadableSkipped = 0;   // could not be opened or read
    std::int64_t outsideLinksSkipped = 0; // symbolic links leading out of the folder
    std::int64_t lines = 0;               // lines of the files read
};

struct CodeTree {
    std::string folder; // the folder read, ending with "/"
    std::vector<CodeDefinition> definitions; // by file path, then by line
    CodeReadCounts counts;
};

} // namespace virlo
