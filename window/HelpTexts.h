#pragma once

#include <QString>

// The help window's own texts: the how-to at its top, and what its folded
// key rows and the rows that follow the settings say.

// The short how-to above the keys (rich text): the four fields, how to read
// the postfix text, a negative number, why a key may do nothing, and where
// the rest is.
QString HelpHowToText();
// The title of the key list, also the name a screen reader reads for it.
QString HelpKeyListTitle();
// One row as a screen reader reads it: "keys：what they do".
QString HelpRowText(const QString& keys, const QString& action);
// The row of the keys that press the button of their own name.
QString SameNameKeysHelpText();
// The row of the keys that press a button of another name, `captions` being
// those buttons in the order of the keys: "分別按「C」、「BackSpace」".
QString OtherNameKeysHelpText(const QString& captions);
// The keys Enter and Space, with "Enter calculates" off and on.
QString EnterAndSpaceKeysText();
QString EnterKeysText();
QString SpaceKeyText();
QString FocusedButtonHelpText();
QString EnterCalculatesHelpText();
// The keys that move the focus, and what the help says of them.
QString MoveFocusKeysText();
QString MoveFocusHelpText();

// A field's tool tip: how its menu opens, and `items`, what the menu offers
// beyond the standard items.
QString FieldMenuTipText(const QString& items);
