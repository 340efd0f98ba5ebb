// Seeded plans of any size for the timings: methods on a grid in every colour and pattern,
// with names and summaries of realistic length, three-line procedures and two links each.
#pragma once

#include <string>

namespace virlo {

struct App;

// Fills the store of app with the plan of the given size; the same size gives the same plan.
void generatePlan(App& app, int methods);

} // namespace virlo
