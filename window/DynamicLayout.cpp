// The percent layout of resizable dialogs.
#include "DynamicLayout.h"

// Places each control from its recorded first rectangle plus a percentage of the host's total size
// change, so repeated resizes build up no rounding error. Add must run while the host still has
// the size it had at construction.
DynamicLayout::DynamicLayout(QWidget* host) : _host(host), _baseSize(host->size()) {}

void DynamicLayout::Add(QWidget* control, const Settings& settings)
{
    if (control == nullptr) {
        return;
    }
    _entries.push_back({control, control->geometry(), settings});
}

void DynamicLayout::Adjust()
{
    const int dx = _host->width() - _baseSize.width();
    const int dy = _host->height() - _baseSize.height();
    for (const Entry& entry : _entries) {
        if (entry.control.isNull()) {
            continue;
        }
        const Settings& s = entry.settings;
        // With dx 50 and moveX 50 the left edge shifts by 25; the division truncates, so dx 5
        // shifts it by 2.
        entry.control->setGeometry(entry.original.x() + dx * s.moveX / 100, entry.original.y() + dy * s.moveY / 100,
                                   entry.original.width() + dx * s.sizeX / 100,
                                   entry.original.height() + dy * s.sizeY / 100);
    }
}

const DynamicLayout::Settings* DynamicLayout::SettingsOf(const QWidget* control) const
{
    for (const Entry& entry : _entries) {
        if (entry.control == control) {
            return &entry.settings;
        }
    }
    return nullptr;
}
