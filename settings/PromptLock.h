#pragma once

#include <QLockFile>
#include <QString>

namespace settings {

// Takes `lock`, waiting at most `waitMs` for a holder on this machine that
// still runs. A lock naming this very process was left by an earlier one
// that had its id (no lock of this program outlives a save), so it is
// removed; a fresh lock naming another machine is not waited for, since
// whether its holder still runs cannot be known from here. Returns whether
// the lock is now held; when not, `holder` names who holds it, or stays
// empty when the lock could not be made at all (a folder not writable).
bool TakeLockPromptly(QLockFile& lock, int waitMs, QString& holder);

}  // namespace settings
