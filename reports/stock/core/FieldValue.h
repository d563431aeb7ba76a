// A number field of the panel, read once where its text comes in (the
// window's controls, the command line's options): its value, or, when the
// text is no number, that text, so that the run reports it where it first
// needs the value, as the window's conversion would, and a field the run
// never reads is never refused. The text stays for the window to show back.
#pragma once

#include <QString>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace stock {

// The text a field shows for a value the run writes into it.
inline QString fieldText(qint64 v) { return QString::number(v); }
inline QString fieldText(double v)
{
    return v == std::trunc(v) && std::fabs(v) < 1e15 ? QString::number(qint64(v)) : QString::number(v, 'g', 15);
}

template<class T, T (*parse)(const QString&)>
class FieldValue {
public:
    FieldValue() = default;
    FieldValue(const QString& text) : text_(text) { read(); }
    FieldValue(const char* text) : FieldValue(QString::fromUtf8(text)) {}
    explicit FieldValue(T value) : text_(fieldText(value)), value_(value) {}

    // The value; a text that is no number raises its conversion error here.
    T value() const { return value_ ? *value_ : parse(text_); }
    std::optional<T> ifAny() const { return value_; }
    bool isEmpty() const { return text_.trimmed().isEmpty(); }
    const QString& text() const { return text_; }

    bool operator==(const FieldValue& other) const { return text_ == other.text_; }

private:
    void read()
    {
        try {
            value_ = parse(text_);
        } catch (const std::runtime_error&) {
            value_.reset();
        }
    }

    QString text_;
    std::optional<T> value_;
};

} // namespace stock
