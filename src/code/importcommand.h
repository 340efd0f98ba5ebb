// "Importer plan fra kode…": a folder chosen, the open plan's changes asked about as a new
// project asks, the code read with its progress shown, and the plan made from it.
#pragma once

namespace virlo {

struct App;

void importPlanFromCode(App& app);

} // namespace virlo
