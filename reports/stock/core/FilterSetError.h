// Anything wrong with saved filter sets: a damaged or foreign file, a name
// that is not there or not allowed, a file that could not be written. The
// text is for the user.
#pragma once

#include <QString>
#include <stdexcept>

namespace stock {

class FilterSetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit FilterSetError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

} // namespace stock
