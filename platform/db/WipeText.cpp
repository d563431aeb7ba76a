#include "platform/db/WipeText.h"

namespace db {

void wipeText(QString& s)
{
    if (s.isDetached()) {
        volatile char16_t* p = reinterpret_cast<char16_t*>(s.data());
        for (qsizetype i = 0; i < s.size(); ++i)
            p[i] = 0;
    }
    s.clear();
}

} // namespace db
