/*
 * Turns a folder of source files into a CodeTree: the files are listed first, then loaded, decoded
 * and parsed on several threads, and the outcomes gathered in the order of the list. Each task
 * writes only its own slot of a shared vector, and the gathering loop waits for a slot before
 * emptying it, so the result does not depend on which thread finishes first. A file that is binary
 * or cannot be read adds to a count instead of stopping the reading. Only a failed listing or a
 * cancellation gives no tree.
 */
#include "code/codereader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>

#include "code/languagerules.h"
#include "code/sourcefolder.h"
#include "core/cp1252.h"
#include "platform/chunkedwork.h"

namespace virlo {

namespace {

// How far into a file a NUL byte marks it as binary rather than text.
constexpr size_t kBinaryProbe = 8192;

const LanguageRules& rulesFor(CodeLanguage language) {
    switch (language) {
    case CodeLanguage::C:
        return cRules();
    case CodeLanguage::Cpp:
        return cppRules();
    case CodeLanguage::Python:
        return pythonRules();
    case CodeLanguage::Java:
        return javaRules();
    }
    // Reached only by a value outside the enumerators; it gives the function a result on every
    // path.
    return cRules();
}

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Zero marks a byte that cannot start a sequence: 0x80 to 0xBF are continuation bytes, and
        // 0xC0 and 0xC1 could only begin overlong forms.
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || lead > 0xF4 || i + length > text.size())
            return false;
        // Strips the length bits from the lead byte. For "ø", bytes C3 B8, the mask is 0x1F and
        // leaves 3; the loop then makes (3 << 6) | 0x38 = 0xF8.
        char32_t point = lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        // The smallest code point that needs this length. E0 80 80 decodes to 0, below 0x800, and
        // is refused as overlong.
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::int64_t linesIn(std::string_view text) {
    const auto ends = std::ranges::count(text, '\n');
    // A last line without a newline counts too: "a\nb" has 2 lines, "a\n" has 1 and an empty text
    // 0.
    return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

struct FileOutcome {
    // Starts as Unreadable, so the early returns of readSourceFile need not set it.
    enum class Kind { Read, Binary, Unreadable } kind = Kind::Unreadable;
    bool hadErrors = false;
    std::int64_t lines = 0;
    std::vector<CodeDefinition> definitions;
};

FileOutcome readSourceFile(const SourceFile& file) {
    FileOutcome outcome;
    if (!file.regular)
        return outcome;
    try {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file.fullPath, error);
        // The parser counts bytes in 32 bits.
        if (error || size > std::numeric_limits<std::uint32_t>::max())
            return outcome;
        std::ifstream in(file.fullPath, std::ios::binary);
        if (!in)
            return outcome;
        std::string text(size, '\0');
        in.read(text.data(), static_cast<std::streamsize>(size));
        if (in.bad())
            return outcome;
        // The file may have shrunk since its size was asked. A short read sets no bad bit, so the
        // text is cut to what arrived.
        text.resize(static_cast<size_t>(in.gcount()));
        if (std::memchr(text.data(), '\0', std::min(text.size(), kBinaryProbe))) {
            outcome.kind = FileOutcome::Kind::Binary;
            return outcome;
        }
        if (text.starts_with("\xEF\xBB\xBF"))
            text.erase(0, 3);
        // Older sources are often in the Windows code page; their names and comments should
        // reach the plan as the letters they were.
        if (!isValidUtf8(text))
            text = decodeCp1252(text);
        outcome.lines = linesIn(text);
        outcome.definitions = readSourceText(text, file.language, file.path, &outcome.hadErrors);
        outcome.kind = FileOutcome::Kind::Read;
    } catch (const std::bad_alloc&) {
        // Running out of memory costs this one file: what was gathered is dropped and the file
        // counts as unreadable.
        outcome = {};
    }
    return outcome;
}

} // namespace

std::optional<CodeLanguage> languageOfPath(std::string_view path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder, as in "src.d/Makefile", and is no file
    // ending.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    // Compared with case, so "A.CPP" is not read.
    const std::string_view ending = path.substr(dot + 1);
    if (ending == "c" || ending == "h")
        return CodeLanguage::C;
    for (std::string_view cpp : {"cc", "cpp", "cxx", "hpp", "hh", "hxx"})
        if (ending == cpp)
            return CodeLanguage::Cpp;
    if (ending == "py")
        return CodeLanguage::Python;
    if (ending == "java")
        return CodeLanguage::Java;
    return std::nullopt;
}

std::vector<CodeDefinition> readSourceText(std::string_view text, CodeLanguage language,
                                           const std::string& file, bool* hadErrors) {
    // Checked here as well as on the file's size, since text decoded from the Windows code page
    // can grow, and callers may pass text of their own.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        if (hadErrors)
            *hadErrors = true;
        return {};
    }
    const SyntaxTree tree(text, language);
    if (hadErrors)
        *hadErrors = tree.hasErrors();
    return walkDefinitions(tree, rulesFor(language), file, language);
}

std::optional<CodeTree> readCodeTree(const std::string& folder, const CodeReadOptions& options,
                                     std::string* reason) {
    std::optional<SourceFiles> found = findSourceFiles(folder, options.languages, reason);
    if (!found)
        return std::nullopt;
    CodeTree tree;
    tree.folder = folder.ends_with('/') ? folder : folder + "/";
    tree.counts.outsideLinksSkipped = found->outsideLinks;
    tree.counts.unreadableSkipped = found->unreadable;

    const std::vector<SourceFile>& files = found->files;
    const size_t total = files.size();
    // Given its full size up front, so the vector never moves its elements while threads write to
    // them.
    std::vector<FileOutcome> outcomes(total);
    // No more threads than files: 8 processors and 3 files give 3. The inner max keeps the upper
    // bound at 1 for an empty folder, so threads - 1 is 0 and does not wrap round.
    const unsigned threads =
        static_cast<unsigned>(std::clamp<size_t>(processorsToUse(), 1, std::max<size_t>(total, 1)));
    // Declared after outcomes, whose slots its task writes, and therefore destroyed before it,
    // also on the early return for a cancellation.
    ChunkedWork work(total, threads - 1, total,
                     [&](unsigned, size_t i) { outcomes[i] = readSourceFile(files[i]); });
    for (size_t i = 0; i < total; ++i) {
        if (options.cancelled && options.cancelled()) {
            if (reason)
                reason->clear();
            return std::nullopt;
        }
        // Slot i may only be touched after this; until then a worker can still be writing to it.
        work.waitFor(i);
        FileOutcome outcome = std::move(outcomes[i]);
        CodeReadCounts& counts = tree.counts;
        switch (outcome.kind) {
        case FileOutcome::Kind::Read:
            // Files with syntax errors are counted here too, so filesWithErrors is a part of
            // filesRead.
            ++counts.filesRead;
            counts.filesWithErrors += outcome.hadErrors ? 1 : 0;
            counts.lines += outcome.lines;
            std::ranges::move(outcome.definitions, std::back_inserter(tree.definitions));
            break;
        case FileOutcome::Kind::Binary:
            ++counts.binarySkipped;
            break;
        case FileOutcome::Kind::Unreadable:
            // Adds to the number the listing already put here.
            ++counts.unreadableSkipped;
            break;
        }
        if (options.progress)
            options.progress(static_cast<std::int64_t>(i + 1), static_cast<std::int64_t>(total));
    }
    return tree;
}

} // namespace virlo
