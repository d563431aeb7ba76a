// Printable controls of a band. A control holds its design (name, position,
// font, format) and the properties that before-print events may change
// (caption, visibility, position, check state); such a change stays until
// something changes it again. Per-run state (sums, the last printed value)
// belongs to the generator, not to the control.
#pragma once

#include "platform/report/DisplayList.h"
#include "platform/report/Pipeline.h"
#include "platform/report/TextMetrics.h"

#include <QDateTime>
#include <QImage>
#include <memory>

namespace report {

class Layout;

enum class CalcKind { Sum, Count };
enum class SystemVarKind { PrintDateTime, PrintDate, PrintTime, PageNumber, PageNumberDesc };

// What a control needs from the generator while it renders.
class RenderContext {
public:
    virtual ~RenderContext() = default;
    virtual Pipeline* pipeline() = 0;
    virtual int pageNumber() const = 0;
    virtual QDateTime printDateTime() const = 0;
    virtual double calcValue(const class DBCalc& calc) const = 0;
    // Remembers what a suppressing data text printed; returns whether it equals the last one.
    virtual bool repeatsLastPrinted(const class DBText& text, const QString& value) = 0;
    virtual Document& document() = 0;
};

// Rendered output of controls, positions relative to the band's top-left.
struct Block {
    double height = 0;
    std::vector<PageItem> items;
};

class Control {
public:
    explicit Control(QString name) : name_(std::move(name)) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& name() const { return name_; }

    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = true;
    FontDescription font;
    Align align = Align::Left;
    // Moves down with a control above it that stretches (a growing memo, or
    // for a sub-report the one printed before it), keeping the design gap.
    Control* shiftRelativeTo = nullptr;

    void setBounds(double l, double t, double w, double h) { left = l; top = t; width = w; height = h; }

    // Appends the control's items; returns the height it took (more than the
    // design height only for controls that stretch).
    virtual double render(RenderContext& ctx, Block& out) = 0;

protected:
    void addText(RenderContext& ctx, Block& out, const QString& text, double y, double h,
                 TextItem::Fit fit = TextItem::Fit::Spill) const;

private:
    QString name_;
};

class Label : public Control {
public:
    Label(QString name, QString caption = {}) : Control(std::move(name)), caption(std::move(caption)) {}
    QString caption;
    double render(RenderContext& ctx, Block& out) override;
};

// Text formatting shared by data texts and the group breaks on a control.
class DBText : public Control {
public:
    DBText(QString name, QString field) : Control(std::move(name)), dataField(std::move(field)) {}
    QString dataField;
    QString displayFormat;        // empty: the field's own format
    bool blankWhenZero = false;
    bool suppressRepeated = false;
    QString suppressResetGroup;   // group whose break forgets the last printed value
    bool reprintOnNewPage = false; // a suppressed value prints again at the top of a page

    // number, when given, tells whether the value is a number (not a date).
    QString text(Pipeline& pipeline, bool* number = nullptr) const;
    double render(RenderContext& ctx, Block& out) override;
};

// Multi-line text that stretches downward: a fixed text, or a field when dataField is set.
class Memo : public Control {
public:
    explicit Memo(QString name) : Control(std::move(name)) {}
    QString text;
    QString dataField;
    WrapMode wrap = WrapMode::Words;
    double render(RenderContext& ctx, Block& out) override;
};

class DBCalc : public Control {
public:
    DBCalc(QString name, QString field, CalcKind kind = CalcKind::Sum)
        : Control(std::move(name)), dataField(std::move(field)), kind(kind) {}
    QString dataField;
    CalcKind kind;
    QString resetGroup; // empty: never reset
    QString displayFormat;
    bool blankWhenZero = false;
    // Prints this calculation divided by another (an average weight per box
    // from two sums); zero when the divisor is zero.
    const DBCalc* divideBy = nullptr;
    double render(RenderContext& ctx, Block& out) override;
};

class SystemVariable : public Control {
public:
    SystemVariable(QString name, SystemVarKind kind) : Control(std::move(name)), kind(kind) {}
    SystemVarKind kind;
    QString displayFormat;                     // for the date and time kinds
    QString pageWord = QStringLiteral("Página"); // the descriptive page number
    QString text(const RenderContext& ctx) const;
    double render(RenderContext& ctx, Block& out) override;
};

class ImageBox : public Control {
public:
    explicit ImageBox(QString name) : Control(std::move(name)) {}
    QImage picture;
    bool stretch = true; // fill the box without keeping the aspect ratio
    double render(RenderContext& ctx, Block& out) override;
};

class Shape : public Control {
public:
    explicit Shape(QString name) : Control(std::move(name)) {}
    QColor fill = Qt::white;
    QColor pen = Qt::black; // invalid: no border
    double render(RenderContext& ctx, Block& out) override;
};

class Line : public Control {
public:
    enum class Position { Top, Bottom, Left, Right };
    explicit Line(QString name) : Control(std::move(name)) {}
    Position position = Position::Top;
    double weight = 0.26;
    QColor color = Qt::black;
    double render(RenderContext& ctx, Block& out) override;
};

class CheckBox : public Control {
public:
    explicit CheckBox(QString name) : Control(std::move(name)) {}
    bool checked = false;
    double render(RenderContext& ctx, Block& out) override;
};

// Prints a child layout for the current row of the parent; laid out by the generator.
class SubReport : public Control {
public:
    explicit SubReport(QString name);
    ~SubReport() override;
    Layout& child() { return *child_; }
    const Layout& child() const { return *child_; }
    // shiftRelativeTo (a sub-report): placed directly below the last line it printed.
    double render(RenderContext&, Block&) override { return 0; }

private:
    std::unique_ptr<Layout> child_;
};

} // namespace report
