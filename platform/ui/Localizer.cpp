#include "platform/ui/Localizer.h"

#include <QFile>
#include <QTextStream>

namespace ui {

bool Localizer::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    order_.clear();
    sections_.clear();
    QTextStream in(&file);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            if (!order_.contains(section))
                order_ << section;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && !section.isEmpty())
            sections_[section].insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    index_ = order_.isEmpty() ? -1 : 0;
    return true;
}

void Localizer::selectLanguage(int index)
{
    index_ = order_.isEmpty() ? -1 : qBound(0, index, int(order_.size()) - 1);
}

QString Localizer::text(const QString& resource, const QString& builtIn) const
{
    if (!active_ || index_ < 0)
        return builtIn;
    return sections_.value(order_.at(index_)).value(resource, builtIn);
}

} // namespace ui
