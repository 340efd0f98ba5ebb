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
// the same bytes. One function per method, in the plan's order; a cell whose name is
// empty or white space is none. C++ puts them in
// namespace plan; Java in the public class javaClassName(store), so the file must be named
// after it for javac; Python at module level.
std::string codeSkeleton(const Store& store, SkeletonLanguage language);

// Whether the plan has a method to write: a cell whose name is more than white space.
bool hasSkeletonMethods(const Store& store);

// The project's name as a Java class name ("Plan" when it has none), and the file name javac
// wants for it.
std::string javaClassName(const Store& store);
std::string javaFileName(const Store& store);

} // namespace virlo
