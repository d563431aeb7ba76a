// The one paint path of every device: draws a page of the display list onto a
// QPainter at a given scale, so the preview, the printer and the PDF file show
// the same page.
#pragma once

#include "platform/report/DisplayList.h"

#include <QPointF>

class QPainter;

namespace report {

// pxPerMm: device pixels per millimetre; origin: where the page's top-left
// corner goes, in device pixels.
void paintPage(const Document& doc, int pageIndex, QPainter& painter, double pxPerMm, QPointF origin = {});

} // namespace report
