// A report layout as designed: page set-up, bands, nested groups, the main
// pipeline and, for a sub-report's child, its columns. Controls are found by
// name so that band events can change them.
#pragma once

#include "platform/report/Controls.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace report {

struct PageSetup {
    QString paperName = QStringLiteral("A4");
    double paperWidth = 210;  // portrait, mm
    double paperHeight = 297;
    bool landscape = false;
    double marginTop = 6.35;
    double marginBottom = 6.35;
    double marginLeft = 6.35;
    double marginRight = 6.35;

    static PageSetup a4() { return {}; }
    static PageSetup letter() { return PageSetup{QStringLiteral("Letter"), 215.9, 279.4}; }

    double width() const { return landscape ? paperHeight : paperWidth; }
    double height() const { return landscape ? paperWidth : paperHeight; }
    double printableWidth() const { return width() - marginLeft - marginRight; }
};

class Band {
public:
    enum class Kind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter, ColumnHeader, ColumnFooter };

    Band(Kind kind, QString name) : kind_(kind), name_(std::move(name)) {}
    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    double height = 0;
    bool visible = true;
    // A dynamic band takes the height its visible contents need; a fixed one
    // keeps its design height and grows only for stretching contents.
    bool dynamic = false;
    // Runs before every printing of the band, with the band as sender.
    std::function<void(Band&)> beforePrint;

    template <class T, class... Args>
    T& add(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        controls_.push_back(std::move(c));
        return ref;
    }
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    bool isUsed() const { return height > 0 || !controls_.empty() || beforePrint; }

private:
    Kind kind_;
    QString name_;
    std::vector<std::unique_ptr<Control>> controls_;
};

class Group {
public:
    explicit Group(QString name);
    const QString& name() const { return name_; }

    // Breaks when this field changes between consecutive rows ...
    QString breakField;
    // ... or, when set, when the printed text of this data text changes.
    QString breakControl;

    bool reprintHeaderOnNewPage = true;
    bool keepTogether = false;
    bool resetPageNumber = false;
    // Off: a footer pushed onto a new page gets no repeated header above it.
    bool reprintHeaderAboveFooter = true;

    Band header;
    Band footer;

private:
    QString name_;
};

struct ColumnSetup {
    int count = 1;
    std::vector<double> lefts; // mm from the page's left edge
    double width = 0;
};

class Layout {
public:
    explicit Layout(QString name);
    ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    const QString& name() const { return name_; }

    PageSetup page;
    ColumnSetup columns; // used by a sub-report's child
    std::unique_ptr<Pipeline> pipeline;

    Band title{Band::Kind::Title, QStringLiteral("Title")};
    Band pageHeader{Band::Kind::PageHeader, QStringLiteral("PageHeader")};
    Band detail{Band::Kind::Detail, QStringLiteral("Detail")};
    Band summary{Band::Kind::Summary, QStringLiteral("Summary")};
    Band pageFooter{Band::Kind::PageFooter, QStringLiteral("PageFooter")};
    Band columnHeader{Band::Kind::ColumnHeader, QStringLiteral("ColumnHeader")};
    Band columnFooter{Band::Kind::ColumnFooter, QStringLiteral("ColumnFooter")};

    Group& addGroup(const QString& name);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }
    int groupIndex(const QString& name) const; // -1 when absent

    std::vector<Band*> bands();
    Control* findControl(const QString& name);
    template <class T>
    T& control(const QString& name)
    {
        T* c = dynamic_cast<T*>(findControl(name));
        if (!c)
            throw std::invalid_argument("Layout " + name_.toStdString() + " has no control " + name.toStdString() + " of that kind");
        return *c;
    }

private:
    QString name_;
    std::vector<std::unique_ptr<Group>> groups_;
};

} // namespace report
