#include "code/skeleton.h"

namespace virlo {

std::optional<SkeletonLanguage> skeletonLanguageNamed(std::string_view name) {
    if (name == "cpp")
        return SkeletonLanguage::Cpp;
    if (name == "python")
        return SkeletonLanguage::Python;
    if (name == "java")
        return SkeletonLanguage::Java;
    return std::nullopt;
}

std::string codeSkeleton(const Store&, SkeletonLanguage) {
    return {}; // TODO(skeleton)
}

} // namespace virlo
