// Rendering of the printable controls into band-relative drawing items.
#include "platform/report/Controls.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/Layout.h"

#include "platform/db/FormatSettings.h"

namespace report {

namespace {

bool isDateType(db::FieldType t) { return t == db::FieldType::Date || t == db::FieldType::DateTime; }

} // namespace

// Empty text adds no item, so callers work out their height separately and a blank control still
// takes its space.
void Control::addText(RenderContext& ctx, Block& out, const QString& text, double y, double h, TextItem::Fit fit) const
{
    if (text.isEmpty())
        return;
    out.items.push_back(TextItem{QRectF(left, y, width, h), text, ctx.document().fontIndex(font), align, fit});
}

double Label::render(RenderContext& ctx, Block& out)
{
    // A design height of zero means one line of the control's font.
    const double h = height > 0 ? height : TextMetrics::lineHeight(font);
    addText(ctx, out, caption, top, h);
    return h;
}

// Null gives an empty text before number is written, so a caller has to initialise that flag
// itself.
QString DBText::text(Pipeline& pipeline, bool* number) const
{
    const db::Field f = pipeline.field(dataField);
    const db::Value v = f.value();
    if (v.isNull())
        return {};
    // Either the field's type or the value's kind makes it a date, because a date field may
    // deliver a plain day number.
    const bool dateValue = isDateType(f.type()) || v.kind() == db::Value::Kind::Date
        || v.kind() == db::Value::Kind::DateTime;
    if (number)
        *number = v.isNumeric() && !dateValue;
    // Dates are left out: a day number of 0 is a date, not an empty amount.
    if (blankWhenZero && v.isNumeric() && !dateValue && v.toFloat() == 0)
        return {};
    if (dateValue && v.isNumeric()) {
        if (displayFormat.isEmpty())
            return f.displayText();
        // The day number is split into date and time parts so that the display format can pick
        // from both.
        const db::DayParts day = db::dayPartsFromDayNumber(v.toDayNumber());
        return formatDateTime(day.date, day.time, displayFormat);
    }
    if (!displayFormat.isEmpty() && v.isNumeric())
        return formatNumber(v.toFloat(), displayFormat, db::FormatSettings::current().locale);
    return f.displayText();
}

double DBText::render(RenderContext& ctx, Block& out)
{
    const double h = height > 0 ? height : TextMetrics::lineHeight(font);
    bool number = false;
    const QString value = text(*ctx.pipeline(), &number);
    // A suppressed repeat still returns its height, so the band does not shrink. The context is
    // asked only when suppressRepeated is set, and asking also stores the value for the next
    // comparison.
    if (suppressRepeated && ctx.repeatsLastPrinted(*this, value))
        return h;
    // A number shrinks to fit because one with digits cut off would read as another value; other
    // text may be clipped.
    addText(ctx, out, value, top, h, number ? TextItem::Fit::Shrink : TextItem::Fit::Clip);
    return h;
}

double Memo::render(RenderContext& ctx, Block& out)
{
    const QString source = dataField.isEmpty() ? text : ctx.pipeline()->field(dataField).displayText();
    const double lineH = TextMetrics::lineHeight(font);
    const QStringList lines = TextMetrics::wrap(font, source, width, wrap);
    double y = top;
    for (const QString& line : lines) {
        addText(ctx, out, line, y, lineH);
        y += lineH;
    }
    // Grows but never falls below the design height: three lines of 4 in a memo of height 10
    // return 12, a single line returns 10.
    return std::max(height, y - top);
}

double DBCalc::render(RenderContext& ctx, Block& out)
{
    const double h = height > 0 ? height : TextMetrics::lineHeight(font);
    double v = ctx.calcValue(*this);
    if (divideBy) {
        const double d = ctx.calcValue(*divideBy);
        // Sums of 150 and 4 print 37.5. A zero divisor gives 0, which blankWhenZero then leaves
        // unprinted.
        v = d == 0 ? 0 : v / d;
    }
    if (blankWhenZero && v == 0)
        return h;
    addText(ctx, out, formatNumber(v, displayFormat, db::FormatSettings::current().locale), top, h);
    return h;
}

QString SystemVariable::text(const RenderContext& ctx) const
{
    const db::FormatSettings& fs = db::FormatSettings::current();
    // One moment is taken from the context for the date and time kinds, rather than reading the
    // clock for each control.
    const QDateTime now = ctx.printDateTime();
    switch (kind) {
    case SystemVarKind::PrintDateTime:
        return displayFormat.isEmpty() ? now.toString(fs.shortDateFormat + u' ' + fs.longTimeFormat)
                                       : formatDateTime(now, displayFormat);
    case SystemVarKind::PrintDate:
        return displayFormat.isEmpty() ? now.date().toString(fs.shortDateFormat) : formatDateTime(now, displayFormat);
    case SystemVarKind::PrintTime:
        return displayFormat.isEmpty() ? now.time().toString(fs.longTimeFormat) : formatDateTime(now, displayFormat);
    case SystemVarKind::PageNumber: return QString::number(ctx.pageNumber());
    case SystemVarKind::PageNumberDesc: return pageWord + u' ' + QString::number(ctx.pageNumber());
    }
    return {};
}

double SystemVariable::render(RenderContext& ctx, Block& out)
{
    const double h = height > 0 ? height : TextMetrics::lineHeight(font);
    addText(ctx, out, text(ctx), top, h);
    return h;
}

double ImageBox::render(RenderContext&, Block& out)
{
    // Without a picture nothing is drawn, but the box keeps its place in the band.
    if (picture.isNull())
        return height;
    QRectF box(left, top, width, height);
    if (!stretch) {
        // Scales to the largest size that fits and centres it: a 200 x 100 picture in a 50 x 50
        // box becomes 50 x 25, with 12.5 free above and below.
        QSizeF fitted = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
        box = QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    }
    out.items.push_back(ImageItem{box, picture});
    return height;
}

double Shape::render(RenderContext&, Block& out)
{
    out.items.push_back(RectItem{QRectF(left, top, width, height), fill, pen});
    return height;
}

double Line::render(RenderContext&, Block& out)
{
    QLineF l;
    // The line runs along one edge of the control's bounds, so Top and Bottom use the full width,
    // Left and Right the full height.
    switch (position) {
    case Position::Top: l = QLineF(left, top, left + width, top); break;
    case Position::Bottom: l = QLineF(left, top + height, left + width, top + height); break;
    case Position::Left: l = QLineF(left, top, left, top + height); break;
    case Position::Right: l = QLineF(left + width, top, left + width, top + height); break;
    }
    out.items.push_back(LineItem{l, weight, color});
    return height;
}

double CheckBox::render(RenderContext&, Block& out)
{
    // The box is a square of the shorter side at the top-left corner; the returned height is still
    // the design height.
    const double side = std::min(width, height);
    const QRectF box(left, top, side, side);
    out.items.push_back(RectItem{box, QColor(Qt::white), font.color});
    if (checked) {
        // The tick is two strokes inside a margin of a fifth. For a side of 10 at the origin they
        // run (2,5) to (5,8) to (8,2).
        const double m = side * 0.2;
        out.items.push_back(LineItem{QLineF(box.left() + m, box.center().y(), box.center().x(), box.bottom() - m), 0.3, font.color});
        out.items.push_back(LineItem{QLineF(box.center().x(), box.bottom() - m, box.right() - m, box.top() + m), 0.3, font.color});
    }
    return height;
}

// The child takes its name from this->name(), as the parameter has already been moved into the
// base.
SubReport::SubReport(QString name) : Control(std::move(name)), child_(std::make_unique<Layout>(this->name())) {}
// Defined here, where Layout is complete, because unique_ptr needs the full type to delete the
// child.
SubReport::~SubReport() = default;

} // namespace report
