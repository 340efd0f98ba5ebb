#include "cli/importer.h"

#include <iostream>

#include "cli/codefolder.h"
#include "cli/headlessapp.h"
#include "code/planfromcode.h"
#include "core/paths.h"
#include "files/projectfile.h"

namespace virlo {

int runImport(const ImportOptions& options, const std::string& programPath) {
    const std::optional<CodeTree> tree = readCodeFolder(options.folder, options.languages);
    if (!tree)
        return 1;
    HeadlessApp headless(programPath);
    const ImportReport report = putCodeTreeInPlan(headless.app, *tree);
    // The program's own writer, which replaces the file only once the new one is whole.
    if (!writeProjectFile(headless.app, fileNameOf(options.output), directoryOf(options.output)))
        return 1;
    // What the plan holds is told once it is there.
    std::cerr << importReportText(report);
    return 0;
}

} // namespace virlo
