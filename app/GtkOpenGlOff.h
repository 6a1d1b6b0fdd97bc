#pragma once

// On a GNOME desktop Qt follows the desktop's look (palette, dark theme,
// fonts) through its GTK 3 platform theme, which starts GTK inside the
// QApplication constructor. GTK's display set-up also loads the system's
// OpenGL driver there, to choose a visual; the theme never draws with it.
// That costs tens of milliseconds and, with Mesa's software driver, some
// 50 MB. These turn GTK's OpenGL off (GDK_GL=disable) for the constructor
// only, unless the user set GDK_GL. Programs started meanwhile by a fork
// (the session bus GTK may launch) get the environment as it was.

// Call just before constructing the QApplication.
void TurnGtkOpenGlOffForStartUp();
// Call just after.
void RestoreGtkOpenGlSetting();
