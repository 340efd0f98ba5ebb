// The words an option takes, each naming a value ("utf-8", "cpp"), read in capitals or not, and
// the refusal that names every choice when a word is none of them.
#pragma once

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace virlo {

template <class Value> struct Choice {
    const char* name;
    Value value;
};

// Sets the reason, when asked for, and gives false, so a refusal is one return.
inline bool fail(std::string* reason, const std::string& text) {
    if (reason)
        *reason = text;
    return false;
}

// The same for a whole command line: nothing of it is taken.
inline std::nullopt_t refuse(std::string* reason, const std::string& text) {
    fail(reason, text);
    return std::nullopt;
}

inline std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "a, b eller c"
template <class Value, size_t N> std::string namesOf(const Choice<Value> (&choices)[N]) {
    std::string names;
    for (size_t k = 0; k < N; ++k)
        names += (k == 0 ? "" : k + 1 == N ? " eller " : ", ") + std::string(choices[k].name);
    return names;
}

// The value the word names; false with the choices named otherwise ("Ugyldig tegnsett 'x':
// bruk windows-1252 eller utf-8.").
template <class Value, size_t N>
bool readChoice(const std::string& word, const Choice<Value> (&choices)[N], const char* what,
                Value& value, std::string* reason) {
    for (const Choice<Value>& choice : choices)
        if (lowered(word) == choice.name) {
            value = choice.value;
            return true;
        }
    return fail(reason,
                std::string("Ugyldig ") + what + " '" + word + "': bruk " + namesOf(choices) + ".");
}

} // namespace virlo
