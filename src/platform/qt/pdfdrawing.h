// The board's drawing operations painted on a cairo context as the board's Qt painter paints
// them: the same pens, dashes, hatches and text placement, for a page of a PDF document.
#pragma once

#include <cairo.h>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/displaylist.h"

namespace virlo {

class PdfDrawing {
public:
    // Draws on context, whose user space is the board's pixels at pixelsPerMm (origin at the
    // board's top-left corner); gaps (blue, green, red bytes as the board keeps colours) shows
    // between the lines of a hatched box.
    PdfDrawing(cairo_t* context, double pixelsPerUnit, double pixelsPerMm, std::int32_t gaps);
    ~PdfDrawing();
    PdfDrawing(const PdfDrawing&) = delete;
    PdfDrawing& operator=(const PdfDrawing&) = delete;

    // The whole clip in one colour, under everything drawn after.
    void paintPage(std::int32_t colour);
    void draw(const DrawOp& op);

private:
    struct TextFace {
        cairo_font_face_t* face = nullptr;
        double ascent = 0; // reference pixels, as Qt measures it
    };
    void drawLine(const DrawOp& op);
    void drawRectangle(const DrawOp& op);
    void drawCircle(const DrawOp& op);
    void drawText(const DrawOp& op);
    // Fills the current path with the fill, and clears the path.
    void fillPath(const Fill& fill);
    void usePen(const Pen& pen);
    void useColour(std::int32_t colour);
    // One pattern for each hatch and colour, which the file then holds once.
    cairo_pattern_t* hatchOf(const Fill& fill);
    const TextFace& textFaceOf(const Font& font);

    cairo_t* cr_;
    double ppu_;
    double pixelsPerMm_;
    std::int32_t gaps_;
    std::map<std::pair<int, std::int32_t>, cairo_pattern_t*> hatches_;
    std::map<std::pair<std::string, bool>, TextFace> faces_;
    // What the context was last set to, so a run of like operations sets it once.
    const TextFace* face_ = nullptr;
    double fontSize_ = -1;
    double dashWidth_ = 0; // the pen width the dashes were set for; 0 for none
};

} // namespace virlo
