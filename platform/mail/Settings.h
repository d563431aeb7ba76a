// The user's mail settings: a small INI file, $XDG_CONFIG_HOME/est03/mail.conf
// (~/.config/est03/mail.conf without it), of
//   smtp_url = smtps://mail.example.com      (or smtp://host:587)
//   sender   = estoque@example.com
//   user     = estoque                       (optional)
//   password = ...                           (optional; else ~/.netrc)
//   starttls = yes                           (optional; smtp:// upgraded or refused)
// A password is taken from the file only when nobody but its owner can read
// or change it; otherwise curl looks it up in ~/.netrc for the server.
#pragma once

#include <QString>
#include <optional>

namespace mail {

struct Settings {
    QString smtpUrl;
    QString sender;
    QString user;     // empty: the one ~/.netrc names for the server, if any
    QString password; // empty: ~/.netrc's
    bool startTls = false;
};

// Where the settings file of the user is.
QString settingsPath();

// The settings in the file at path; SettingsError when it cannot be read,
// names something unknown, lacks smtp_url or sender, or holds a password
// that others may read.
Settings loadSettings(const QString& path);
Settings loadSettings();

// Whether a mail server is configured: the file exists (whether or not it
// is correct; sending says what is wrong with it).
bool isConfigured();

} // namespace mail
