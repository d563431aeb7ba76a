// Layout bookkeeping: groups in nesting order and look-up of controls by name.
#include "platform/report/Layout.h"

namespace report {

// Keeps groups in the order they are added, outermost first, and lets a control be found by name
// whichever band holds it. bands() puts the bands in one fixed order; findControl() searches in
// that order and goes down into the child layouts of sub-reports. Names are compared without
// regard to case, and the first match wins.
Group::Group(QString name)
    : header(Band::Kind::GroupHeader, name + QStringLiteral("Header")),
      footer(Band::Kind::GroupFooter, name + QStringLiteral("Footer")),
      name_(std::move(name))
{
}

Layout::Layout(QString name) : name_(std::move(name)) {}
Layout::~Layout() = default;

Group& Layout::addGroup(const QString& name)
{
    groups_.push_back(std::make_unique<Group>(name));
    return *groups_.back();
}

int Layout::groupIndex(const QString& name) const
{
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i]->name().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

std::vector<Band*> Layout::bands()
{
    std::vector<Band*> out{&title, &pageHeader};
    for (auto& g : groups_)
        out.push_back(&g->header);
    out.push_back(&detail);
    // Reversed, so nesting closes inside out: groups A and B give header A, header B, detail,
    // footer B, footer A.
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        out.push_back(&(*it)->footer);
    out.insert(out.end(), {&summary, &pageFooter, &columnHeader, &columnFooter});
    return out;
}

Control* Layout::findControl(const QString& name)
{
    for (Band* band : bands())
        for (const auto& c : band->controls()) {
            if (c->name().compare(name, Qt::CaseInsensitive) == 0)
                return c.get();
            if (auto* sub = dynamic_cast<SubReport*>(c.get()))
                if (Control* inner = sub->child().findControl(name))
                    return inner;
        }
    return nullptr;
}

} // namespace report
