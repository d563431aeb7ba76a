// The failures of sending a report by mail, each with a text a user can act
// on. No text ever holds a password.
#pragma once

#include <QString>
#include <stdexcept>

namespace mail {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// The mail settings file is missing, malformed or unsafe.
class SettingsError : public Error {
public:
    using Error::Error;
};

// A typed address that is not one plain address.
class AddressError : public Error {
public:
    using Error::Error;
};

// The server could not be reached or would not take the message.
class SendError : public Error {
public:
    using Error::Error;
};

} // namespace mail
