// Page-break arithmetic, kept apart from rendering so it can be tested on its
// own: where the next band goes on the page, whether it fits, and which number
// the next page prints.
#pragma once

namespace report {

class PageFlow {
public:
    // The body of a page runs from below the page header to above the page footer.
    void startPage(double bodyTop, double bodyBottom)
    {
        top_ = y_ = bodyTop;
        bottom_ = bodyBottom;
    }
    double y() const { return y_; }
    double bodyTop() const { return top_; }
    double bottom() const { return bottom_; }
    double remaining() const { return bottom_ - y_; }
    bool fits(double height) const { return y_ + height <= bottom_ + kEpsilon; }
    // Nothing but the page header is on the page yet.
    bool atBodyTop() const { return y_ <= top_ + kEpsilon; }
    // A block that does not fit goes to a new page, unless it already starts
    // one: then a new page would not help and it prints, cut at the bottom.
    bool needsNewPage(double height) const { return !fits(height) && !atBodyTop(); }
    void advance(double height) { y_ += height; }
    void advanceTo(double y)
    {
        if (y > y_)
            y_ = y;
    }

private:
    static constexpr double kEpsilon = 1e-6;
    double top_ = 0;
    double y_ = 0;
    double bottom_ = 0;
};

// The number printed on each page: counts up, and restarts at 1 on request
// (a group that restarts page numbering breaks).
class PageNumbering {
public:
    int next()
    {
        number_ = restart_ ? 1 : number_ + 1;
        restart_ = false;
        return number_;
    }
    void restartAtNextPage() { restart_ = true; }
    int current() const { return number_; }

private:
    int number_ = 0;
    bool restart_ = false;
};

} // namespace report
