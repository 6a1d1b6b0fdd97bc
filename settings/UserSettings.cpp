/*
 * Keeps the settings in memory, read on first use. Change() saves altered ones and announces them.
 * The damaged flag from the read goes with each save until one succeeds.
 */
#include "settings/UserSettings.h"

#include <cstdio>

#include "settings/SettingsFile.h"

UserSettings::UserSettings(QObject* parent) : QObject(parent) {}

const settings::Settings& UserSettings::Current() const {
    if (!loaded_) Load();
    return current_;
}

void UserSettings::Load() const {
    const settings::LoadedSettings loaded = settings::LoadSettings();
    current_ = loaded.settings;
    replaceFile_ = loaded.damaged;
    loaded_ = true;
    if (!loaded.problem.empty()) std::fprintf(stderr, "%s\n", loaded.problem.c_str());
}

bool UserSettings::Change(const settings::Settings& after) {
    // Current() loads on first use, so current_ and replaceFile_ are filled before the lines below
    // use them.
    if (after == Current()) return true;
    const settings::Settings before = current_;
    current_ = after;
    const std::string problem = settings::SaveSettings(before, after, replaceFile_);
    if (problem.empty()) replaceFile_ = false;
    // Said once, not at every change that fails the same way.
    if (!problem.empty() && problem != lastSaveProblem_) {
        std::fprintf(stderr, "calculator: %s; the change applies until the calculator ends\n",
                     problem.c_str());
    }
    // A good save empties this, so the same failure is said again if it comes back.
    lastSaveProblem_ = problem;
    emit Changed(current_);
    return problem.empty();
}
