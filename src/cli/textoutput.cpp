#include "cli/textoutput.h"

#include <cstdio>

#include "cli/headlesstoolkit.h"
#include "core/cp1252.h"
#include "core/replacingfile.h"
#include "core/textfile.h"
#include "export/exportfile.h"

namespace virlo {
namespace {

// The program's texts are UTF-8 with CR LF line ends; a part ends at a line end, so no pair
// is cut in two.
void appendWithLineFeeds(std::string& out, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
}

// Each part in the bytes of the encoding asked for.
class Encoder {
public:
    explicit Encoder(TextEncoding encoding) : encoding_(encoding) {}

    const std::string& bytesOf(std::string_view utf8) {
        bytes_.clear();
        if (encoding_ == TextEncoding::Utf8) {
            appendWithLineFeeds(bytes_, utf8);
        } else {
            bool lossy = false;
            bytes_ = encodeCp1252(utf8, &lossy);
            lossy_ |= lossy;
        }
        return bytes_;
    }

    // Windows-1252 cannot hold every character; those it lacks were written as "?".
    bool lossy() const { return lossy_; }

private:
    TextEncoding encoding_;
    std::string bytes_;
    bool lossy_ = false;
};

bool writeStandardOutput(Encoder& encoder, const TextMaker& make) {
    bool written = true;
    make([&](std::string_view part) {
        const std::string& bytes = encoder.bytesOf(part);
        written = written && std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    });
    written = written && std::fflush(stdout) == 0;
    if (!written)
        printError("Standard ut kunne ikke skrives.");
    return written;
}

bool writeFile(Encoder& encoder, const std::string& path, const TextMaker& make,
               std::string* reason) {
    ReplacingFile file;
    if (!file.open(path, reason)) {
        if (!file.mayWriteInPlace())
            return false;
        // A folder that takes no new file: the whole text is written in place at once.
        std::string whole;
        make([&](std::string_view part) { whole += encoder.bytesOf(part); });
        return writeFileSafely(path, whole, reason);
    }
    bool written = true;
    make([&](std::string_view part) {
        written = written && file.write(encoder.bytesOf(part), reason);
    });
    return written && file.commit(reason);
}

} // namespace

bool writeTextOutput(App& app, const std::string& path, TextEncoding encoding,
                     const TextMaker& make) {
    Encoder encoder(encoding);
    if (path == "-") {
        const bool written = writeStandardOutput(encoder, make);
        if (encoder.lossy())
            printError("Noen tegn finnes ikke i tegnsettet Windows-1252 og ble skrevet som \"?\".");
        return written;
    }
    std::string reason;
    if (!writeFile(encoder, path, make, &reason)) {
        reportExportFailure(app, path, reason);
        return false;
    }
    if (encoder.lossy())
        reportLossyExport(app, path);
    return true;
}

} // namespace virlo
