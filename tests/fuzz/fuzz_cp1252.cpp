// The Windows-1252 conversion both ways: any bytes decode and encode back to themselves
// without loss, and UTF-8 text whose characters the code page holds survives an encode and a
// decode; what it cannot hold is said as lost, exactly when fitsCp1252 says it does not fit.
#include <cstdint>
#include <string>

#include "core/cp1252.h"
#include "fuzz/fuzzapp.h"

using namespace virlo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    bool lossy = false;
    if (encodeCp1252(decodeCp1252(input), &lossy) != input || lossy)
        fuzz::fail("bytes did not survive a decode and an encode");

    lossy = false;
    const std::string bytes = encodeCp1252(input, &lossy);
    if (lossy == fitsCp1252(input))
        fuzz::fail("fitsCp1252 and the encoder disagree");
    if (!lossy && decodeCp1252(bytes) != input)
        fuzz::fail("text the code page holds did not survive an encode and a decode");
    return 0;
}
