#include "platform/qt/pdfpicture.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo.h>
#include <new>
#include <vector>

#include "core/replacingfile.h"
#include "platform/qt/pdfdrawing.h"

namespace virlo {
namespace {

bool fail(std::string* reason, const std::string& text) {
    if (reason)
        *reason = text;
    return false;
}

constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr double kPointsPerMm = 72 / 25.4;
// About what a page takes in the file per operation drawn, to tell how far its writing has
// come (cairo writes the page only once it is complete).
constexpr std::int64_t kBytesPerOperation = 24;
constexpr std::int64_t kBytesBetweenReports = 256 * 1024;

// Where cairo's document goes: the file that replaces the target once the document is
// complete, with the progress of the writing and the chance to cancel it.
struct PdfOutput {
    ReplacingFile file;
    const PictureRequest* request = nullptr;
    std::int64_t operations = 0;
    std::int64_t written = 0, reported = 0;
    std::string failure;
    bool cancelled = false;
    bool discarded = false; // a page given up: what cairo still writes of it is not wanted

    // The drawing is the first half of the work and the writing the second.
    bool advance(std::int64_t done) {
        if (!cancelled && request->progress && !request->progress->advance(done, 2 * operations))
            cancelled = true;
        return !cancelled;
    }

    bool write(const unsigned char* data, unsigned int length) {
        if (cancelled || discarded || !failure.empty())
            return false;
        const std::string_view bytes(reinterpret_cast<const char*>(data), length);
        if (!file.write(bytes, &failure))
            return false;
        written += length;
        if (written - reported < kBytesBetweenReports)
            return true;
        reported = written;
        const std::int64_t expected = std::max<std::int64_t>(1, operations * kBytesPerOperation);
        return advance(operations + std::min(operations - 1, written * operations / expected));
    }
};

cairo_status_t writeToOutput(void* closure, const unsigned char* data, unsigned int length) {
    return static_cast<PdfOutput*>(closure)->write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                 : CAIRO_STATUS_WRITE_ERROR;
}

// A PDF page has no transparent ground: a picture without background is white.
std::int32_t pageColourOf(const Surface& surface, PictureBackground background) {
    return background == PictureBackground::Board ? surface.backgroundColor() : kWhite;
}

// The operations that reach the frame, in drawing order, and not covered.
std::vector<std::uint32_t> operationsIn(const Surface& surface, const PictureFrame& frame) {
    const double ppu = frame.pixelsPerMm * surface.unitLength();
    const BoardRect area{static_cast<float>(frame.left / ppu), static_cast<float>(frame.top / ppu),
                         static_cast<float>((frame.left + frame.width) / ppu),
                         static_cast<float>((frame.top + frame.height) / ppu)};
    const DisplayList& picture = surface.picture();
    std::vector<std::uint32_t> meeting;
    picture.opsMeeting(area, static_cast<float>((picture.widestPen() + 2) / ppu) + 1, meeting);
    std::erase_if(meeting, [&](std::uint32_t k) { return picture.coveredAt(k); });
    return meeting;
}

// Draws the frame on the page, whose user space then is the frame's pixels; false when
// cancelled.
bool drawPage(cairo_t* cr, const Surface& surface, const PictureFrame& frame, PdfOutput& output) {
    const std::vector<std::uint32_t> operations = operationsIn(surface, frame);
    output.operations = std::max<std::int64_t>(1, static_cast<std::int64_t>(operations.size()));
    cairo_scale(cr, kPointsPerMm / frame.pixelsPerMm, kPointsPerMm / frame.pixelsPerMm);
    cairo_rectangle(cr, 0, 0, static_cast<double>(frame.width), static_cast<double>(frame.height));
    cairo_clip(cr);
    cairo_translate(cr, -static_cast<double>(frame.left), -static_cast<double>(frame.top));
    const std::int32_t page = pageColourOf(surface, frame.background);
    PdfDrawing drawing(cr, frame.pixelsPerMm * surface.unitLength(), frame.pixelsPerMm, page);
    drawing.paintPage(page);
    const size_t step = std::max<size_t>(1, operations.size() / 100);
    const DisplayList& picture = surface.picture();
    for (size_t k = 0; k < operations.size(); ++k) {
        if (k % step == 0 && !output.advance(static_cast<std::int64_t>(k)))
            return false;
        drawing.draw(picture.opAt(operations[k]));
    }
    return output.advance(output.operations);
}

} // namespace

bool writePdfPicture(const Surface& surface, const PictureRequest& request, const std::string& path,
                     std::string* reason) {
    const PictureFrame& frame = request.frame;
    if (frame.width <= 0 || frame.height <= 0 || !(frame.pixelsPerMm > 0) ||
        !(surface.unitLength() > 0))
        return fail(reason, "Bildet har ingen størrelse (" + std::to_string(frame.width) + " × " +
                                std::to_string(frame.height) + " punkter).");
    PdfOutput output;
    output.request = &request;
    if (!output.file.open(path, reason))
        return false;
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(
        writeToOutput, &output, static_cast<double>(frame.width) / frame.pixelsPerMm * kPointsPerMm,
        static_cast<double>(frame.height) / frame.pixelsPerMm * kPointsPerMm);
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, "Virlo");
    cairo_t* cr = cairo_create(pdf);
    bool drawn = false;
    try {
        drawn = drawPage(cr, surface, frame, output);
    } catch (const std::bad_alloc&) {
        output.failure = "Det er ikke nok minne til å tegne bildet.";
    }
    const cairo_status_t drawStatus = cairo_status(cr);
    cairo_destroy(cr);
    // A cancelled or failed page is not written out: its writing would only be thrown away.
    if (drawn && drawStatus == CAIRO_STATUS_SUCCESS)
        cairo_surface_finish(pdf);
    else
        output.discarded = true;
    const cairo_status_t status =
        drawStatus != CAIRO_STATUS_SUCCESS ? drawStatus : cairo_surface_status(pdf);
    cairo_surface_destroy(pdf);
    if (!output.failure.empty())
        return fail(reason, output.failure);
    if (output.cancelled)
        return fail(reason, "Bildet ble avbrutt.");
    if (status == CAIRO_STATUS_NO_MEMORY)
        return fail(reason, "Det er ikke nok minne til å tegne bildet.");
    if (status != CAIRO_STATUS_SUCCESS)
        return fail(reason, std::string("PDF-dokumentet kunne ikke lages: ") +
                                cairo_status_to_string(status));
    return output.file.commit(reason);
}

} // namespace virlo
