/*
 * Saves the open plan as a code skeleton in a file the user picks. An empty plan stops the command
 * before the dialog opens; otherwise the chosen file name, or failing that the chosen file type,
 * decides the language, and the text is made and written. The user hears of a failed write, and of
 * a Java file whose name does not fit its class.
 */
#include "code/skeletoncommand.h"

#include <algorithm>
#include <array>

#include "app/app.h"
#include "code/skeleton.h"
#include "core/textfile.h"
#include "export/exportfile.h"

namespace virlo {
namespace {

// The dialog's file types in the order it lists them, and the endings that name each language
// whatever type is chosen.
struct SkeletonFileType {
    const char* label;
    const char* extension;
    SkeletonLanguage language;
};
// The order matters: languageOf uses the dialog's type index as an index into this table, and the
// first entry supplies the default extension.
constexpr std::array kSkeletonTypes{
    SkeletonFileType{"C++-kilde (*.cpp)", "cpp", SkeletonLanguage::Cpp},
    SkeletonFileType{"Python-kilde (*.py)", "py", SkeletonLanguage::Python},
    SkeletonFileType{"Java-kilde (*.java)", "java", SkeletonLanguage::Java},
};
struct Ending {
    const char* text;
    SkeletonLanguage language;
};
// Written in lower case, because languageOf lowers the ending before it compares.
constexpr std::array kEndings{
    Ending{"cpp", SkeletonLanguage::Cpp},   Ending{"cc", SkeletonLanguage::Cpp},
    Ending{"cxx", SkeletonLanguage::Cpp},   Ending{"c++", SkeletonLanguage::Cpp},
    Ending{"py", SkeletonLanguage::Python}, Ending{"java", SkeletonLanguage::Java},
};

// Label and pattern alternate with "|" between them: "C++-kilde (*.cpp)|*.cpp|Python-kilde
// (*.py)|*.py" and so on.
FileType skeletonFileType() {
    std::string filter;
    for (const SkeletonFileType& type : kSkeletonTypes)
        filter += std::string(filter.empty() ? "" : "|") + type.label + "|*." + type.extension;
    return {filter, kSkeletonTypes[0].extension};
}

// A known ending wins over the chosen type: "plan.PY" is Python even with the C++ type selected.
// "plan.txt", or a name without a dot, follows the type.
SkeletonLanguage languageOf(const ChosenFile& chosen) {
    const size_t dot = chosen.fileName.find_last_of('.');
    if (dot != std::string::npos) {
        std::string ending = chosen.fileName.substr(dot + 1);
        std::transform(ending.begin(), ending.end(), ending.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
        for (const Ending& known : kEndings)
            if (ending == known.text)
                return known.language;
    }
    // An index outside the table is moved to its nearest end, so -1 gives C++ and 7 gives Java.
    const int last = static_cast<int>(kSkeletonTypes.size()) - 1;
    return kSkeletonTypes[static_cast<size_t>(std::clamp(chosen.typeIndex, 0, last))].language;
}

} // namespace

void saveCodeSkeleton(App& app) {
    if (!hasSkeletonMethods(app.store)) {
        app.toolkit.messageBox("Planen har ingen metoder å lage kodeskjelett av.", "",
                               MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    // The dialog is asked itself, for the type chosen in it; the project keeps its own file.
    const std::optional<ChosenFile> chosen = app.toolkit.saveFileDialog(skeletonFileType());
    // No choice, or one without a path or name, ends the command without a message.
    if (!chosen || chosen->fullPath.empty() || chosen->fileName.empty())
        return;
    const SkeletonLanguage language = languageOf(*chosen);
    std::string reason;
    if (!writeFileSafely(chosen->fullPath, codeSkeleton(app.store, language), &reason)) {
        reportExportFailure(app, chosen->fullPath, reason);
        return;
    }
    // The user chose the name, so the file keeps it; javac only takes it as the class's own.
    const std::string javaName = javaFileName(app.store);
    // Comes after the write has succeeded, since the message says that the file is saved. The
    // comparison heeds case, as Java does: "plan.java" for the class Plan brings up the message.
    if (language == SkeletonLanguage::Java && chosen->fileName != javaName)
        app.toolkit.messageBox("Skjelettet er lagret i '" + chosen->fullPath +
                                   "'. Java krever at filen heter '" + javaName +
                                   "', som klassen i den, før den kan oversettes.",
                               "", MessageIcon::Exclamation, MessageButtons::Ok);
}

} // namespace virlo
