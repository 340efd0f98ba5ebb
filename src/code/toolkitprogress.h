// The toolkit's progress window as the callbacks a long piece of work of the code menu asks:
// its bar, and its "Avbryt" button.
#pragma once

#include <cstdint>
#include <functional>

namespace virlo {

class Toolkit;

std::function<void(std::int64_t done, std::int64_t total)> progressBarOf(Toolkit& toolkit);
// Lets the events run, so that a press on "Avbryt" is seen, and tells whether it came.
std::function<bool()> cancelButtonOf(Toolkit& toolkit);

} // namespace virlo
