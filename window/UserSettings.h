#pragma once

#include <QObject>
#include <QString>

#include "settings/Settings.h"

// The settings one calculator runs with, shared by its windows: read once
// when it starts, changed by the settings window, and announced to every
// window at once.
class UserSettings : public QObject {
    Q_OBJECT

public:
    // Reads the settings file; a problem with it is said in one line on stderr.
    explicit UserSettings(QObject* parent = nullptr);

    const settings::Settings& Current() const { return current_; }
    // Makes `after` the settings, saves what changed and tells every window.
    // Returns false when they could not be saved (they apply all the same).
    bool Change(const settings::Settings& after);

signals:
    void Changed(const settings::Settings& now);

private:
    settings::Settings current_;
    // The file holds what was not understood: the first change replaces it.
    bool replaceFile_ = false;
};
