// A code skeleton of the plan: one source file in C++, Python or Java with a function per
// method, its summary and uses as the doc comment, its procedure as comments in a body that
// fails loudly until it is written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace virlo {

class Store;

enum class SkeletonLanguage { Cpp, Python, Java };

// "cpp", "python", "java" and back.
std::optional<SkeletonLanguage> skeletonLanguageNamed(std::string_view name);

// The source text of the plan in store, UTF-8 with LF line ends; the same plan always gives
// the same bytes.
std::string codeSkeleton(const Store& store, SkeletonLanguage language);

} // namespace virlo
