// Puts the process in a zone whose daylight-saving changes fell at midnight
// (Brazil until 2019: 04/11/2018 00:00 was skipped) for one test, and gives
// the zone back after.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

class SaoPauloZone {
public:
    SaoPauloZone() : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
    {
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
    }
    ~SaoPauloZone()
    {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }
    SaoPauloZone(const SaoPauloZone&) = delete;
    SaoPauloZone& operator=(const SaoPauloZone&) = delete;

private:
    bool had_;
    QByteArray old_;
};
