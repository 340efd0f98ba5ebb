#include "code/skeletonnames.h"

#include <algorithm>
#include <array>

namespace virlo {
namespace {

constexpr std::array kCppWords{
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept",
    "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
    "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast",
    "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if",
    "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr",
    "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
    "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast",
    "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef",
    "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t",
    "while", "xor", "xor_eq",
    // The skeleton's own namespaces: a type of these names would hide them.
    "std", "plan",
    // Macros of the standard headers spelt in lower case (those in capitals are caught by
    // their letters).
    "alloca", "assert", "errno", "offsetof", "stderr", "stdin", "stdout", "sched_priority",
    "be16toh", "be32toh", "be64toh", "htobe16", "htobe32", "htobe64", "htole16", "htole32",
    "htole64", "le16toh", "le32toh", "le64toh", "pthread_cleanup_pop",
    "pthread_cleanup_pop_restore_np", "pthread_cleanup_push", "pthread_cleanup_push_defer_np",
    "L_ctermid", "L_cuserid", "L_tmpnam", "P_tmpdir"};

constexpr std::array kPythonWords{"False", "None", "True", "and", "as", "assert", "async", "await",
                                  "break", "class", "continue", "def", "del", "elif", "else",
                                  "except", "finally", "for", "from", "global", "if", "import",
                                  "in", "is", "lambda", "nonlocal", "not", "or", "pass", "raise",
                                  "return", "try", "while", "with", "yield",
                                  // What every body raises.
                                  "NotImplementedError"};

constexpr std::array kJavaWords{
    "abstract", "assert", "boolean",    "break",     "byte",       "case",      "catch",
    "char",     "class",  "const",      "continue",  "default",    "do",        "double",
    "else",     "enum",   "extends",    "final",     "finally",    "float",     "for",
    "goto",     "if",     "implements", "import",    "instanceof", "int",       "interface",
    "long",     "native", "new",        "package",   "private",    "protected", "public",
    "return",   "short",  "static",     "strictfp",  "super",      "switch",    "synchronized",
    "this",     "throw",  "throws",     "transient", "try",        "void",      "volatile",
    "while",    "true",   "false",      "null",      "_",          "var",       "yield",
    "record",   "sealed", "permits"};

bool isAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// The length of the UTF-8 sequence that starts with lead, 1 for a stray byte.
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    return lead >= 0xC2 && lead <= 0xDF ? 2 : 1;
}

// Bytes of the name character at text[at], or 0 when it is none: ASCII letters, digits and
// "_", and U+00C0..U+00FF without × and ÷ (encoded C3 80..C3 BF).
size_t nameCharacterAt(std::string_view text, size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (isAsciiLetter(c) || isDigit(c) || c == '_')
        return 1;
    if (c == 0xC3 && at + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1]);
        if (next >= 0x80 && next <= 0xBF && next != 0x97 && next != 0xB7)
            return 2;
    }
    return 0;
}

// A name the compiler, its library or its macros keep for themselves: any "__", a leading "_"
// and capital, and names without a lower-case letter, as the C library's macros are spelt.
bool looksReservedInCpp(std::string_view word) {
    if (word.find("__") != std::string_view::npos)
        return true;
    if (word.size() > 1 && word[0] == '_' && word[1] >= 'A' && word[1] <= 'Z')
        return true;
    if (word.starts_with("SYS_"))
        return true;
    return std::none_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
    });
}

template <size_t N> bool contains(const std::array<const char*, N>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

} // namespace

bool isReservedWord(std::string_view word, SkeletonLanguage language) {
    switch (language) {
    case SkeletonLanguage::Cpp:
        return contains(kCppWords, word) || looksReservedInCpp(word);
    case SkeletonLanguage::Python:
        return contains(kPythonWords, word);
    case SkeletonLanguage::Java:
        return contains(kJavaWords, word);
    }
    return true;
}

bool isIdentifier(std::string_view word, SkeletonLanguage language) {
    if (word.empty() || isDigit(static_cast<unsigned char>(word[0])))
        return false;
    for (size_t at = 0; at < word.size();) {
        const size_t length = nameCharacterAt(word, at);
        if (length == 0)
            return false;
        at += length;
    }
    return !isReservedWord(word, language);
}

std::string nearestIdentifier(std::string_view name, SkeletonLanguage language,
                              std::string_view fallback) {
    std::string out;
    bool gap = false; // other characters since the last name character
    for (size_t at = 0; at < name.size();) {
        const size_t length = nameCharacterAt(name, at);
        if (length == 0) {
            gap = true;
            at += sequenceLength(static_cast<unsigned char>(name[at]));
            continue;
        }
        if (gap && !out.empty() && out.back() != '_')
            out += '_';
        gap = false;
        out.append(name.substr(at, length));
        at += length;
    }
    if (out.empty())
        out = fallback;
    if (isDigit(static_cast<unsigned char>(out[0])))
        out.insert(0, "_");
    if (language == SkeletonLanguage::Cpp) {
        // "__" and "_X" are the compiler's: one underscore, and none before a capital.
        std::string single;
        for (char c : out)
            if (c != '_' || single.empty() || single.back() != '_')
                single += c;
        out = single;
        while (out.size() > 1 && out[0] == '_' && out[1] >= 'A' && out[1] <= 'Z')
            out.erase(0, 1);
        if (out == "_")
            out = fallback;
    }
    if (isReservedWord(out, language))
        out += language == SkeletonLanguage::Cpp && looksReservedInCpp(out) ? "_f" : "_";
    return out;
}

bool SkeletonNames::isFree(const std::string& name, int parameterCount) const {
    if (kept_.contains(name))
        return false;
    const auto found = given_.find(name);
    if (found == given_.end())
        return true;
    return overloads_ && !found->second.contains(parameterCount);
}

std::string SkeletonNames::give(const std::string& wanted, int parameterCount) {
    // "plan_" becomes "plan_2", not "plan__2", which C++ keeps for itself.
    const std::string stem = wanted.ends_with('_') ? wanted : wanted + "_";
    // Numbers go on from where the last name of this stem stopped, so that a thousand twins
    // cost a thousand tries, not half a million.
    std::string name = wanted;
    int& number = nextNumber_.try_emplace(wanted, 2).first->second;
    while (!isFree(name, parameterCount))
        name = stem + std::to_string(number++);
    given_[name].insert(parameterCount);
    return name;
}

} // namespace virlo
