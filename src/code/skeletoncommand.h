// "Lag kodeskjelett…": the skeleton of the open plan written to a file chosen in the save
// dialog, whose file type names the language.
#pragma once

namespace virlo {

struct App;

void saveCodeSkeleton(App& app);

} // namespace virlo
