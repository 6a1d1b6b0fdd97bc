#pragma once

#include <QObject>
#include <QString>
#include <string>

#include "settings/Settings.h"

// The settings one calculator runs with, shared by its windows: read once
// when it starts, changed by the settings window, and announced to every
// window at once.
class UserSettings : public QObject {
    Q_OBJECT

public:
    // Nothing is read yet: the file is read when the settings are first
    // asked for, so reading it never delays the window's first paint.
    explicit UserSettings(QObject* parent = nullptr);

    // Reads the settings file the first time; a problem with it is said in
    // one line on stderr.
    const settings::Settings& Current() const;
    // Makes `after` the settings, saves what changed and tells every window.
    // Returns false when they could not be saved (they apply all the same).
    bool Change(const settings::Settings& after);

signals:
    void Changed(const settings::Settings& now);

private:
    void Load() const;

    mutable bool loaded_ = false;
    mutable settings::Settings current_;
    // The file holds what was not understood: the first change replaces it.
    mutable bool replaceFile_ = false;
    // What the last save said, so that the same failure is said once.
    std::string lastSaveProblem_;
};
