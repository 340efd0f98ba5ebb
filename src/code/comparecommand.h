// "Sammenlign med kode…": the open plan compared with a chosen folder's code, the report shown
// in the method information window, where "Merk i brettet" selects the missing methods.
#pragma once

namespace virlo {

struct App;

void comparePlanWithCode(App& app);

} // namespace virlo
