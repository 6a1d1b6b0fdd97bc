#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// What the lines of an INI settings file say, read as QSettings reads them,
// for what QSettings itself passes over without a word.
namespace settings {

// Whether `bytes` holds only sections, entries, comments and blank lines (a
// UTF-8 byte-order mark first is allowed): QSettings skips any other line.
// Never throws except std::bad_alloc.
bool HoldsOnlySettingsLines(const QByteArray& bytes);

// The keys, as QSettings names them ("result/decimals"), that entries of
// `bytes` give different values: twice in one section, or once under
// [result] and once as `result\decimals` under [General]. QSettings keeps
// one of them (not always the last) and drops the other unsaid. Never throws except
// std::bad_alloc.
QSet<QString> KeysGivenTwice(const QByteArray& bytes);

}  // namespace settings
