#pragma once

class QCoreApplication;

// Loads Qt's own Traditional Chinese translation (qtbase_zh_TW.qm) into the
// application, whatever the locale, so the texts Qt draws (a field's context
// menu, a box's buttons) read like the window's captions. Looks beside the
// program first (where a self-contained build puts it, also in a
// "translations" folder there), then in Qt's translations folder. Returns
// false, and changes nothing, when no copy loads.
bool InstallToolkitTranslation(QCoreApplication& application);
