/*
 * Scans the raw bytes of an INI file line by line, apart from QSettings' own parsing. Both public
 * functions drop a leading byte-order mark, split at line feeds and trim each line, which also
 * removes the carriage return of a CRLF ending. One stops at the first line it cannot classify;
 * the other carries the current section's prefix from line to line and compares the values found
 * under each full key. No state outlives a call.
 */
#include "settings/IniLines.h"

#include <QHash>
#include <QList>

namespace settings {
namespace {

QByteArray WithoutByteOrderMark(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
}

bool IsComment(const QByteArray& line) { return line.startsWith(';') || line.startsWith('#'); }

bool IsSection(const QByteArray& line) { return line.startsWith('[') && line.endsWith(']'); }

// A section's or key's name as QSettings reads it: "\" separates groups, and
// %XX or %UXXXX stands for one character.
QString Unescaped(const QByteArray& name) {
    const QString text = QString::fromUtf8(name);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\\') {
            out += u'/';
            continue;
        }
        // With "%41", first is i + 1 and two digits give "A"; "%U20AC" takes four. A cut-off or
        // non-hex escape falls through and keeps its "%" as text.
        if (ch == u'%' && i + 1 < text.size()) {
            const bool wide = text.at(i + 1) == u'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            bool ok = false;
            const ushort code =
                first + digits <= text.size() ? text.mid(first, digits).toUShort(&ok, 16) : 0;
            if (ok) {
                out += QChar(code);
                // Stops on the last digit, since the loop's ++i steps past it.
                i = first + digits - 1;
                continue;
            }
        }
        out += ch;
    }
    return out;
}

// The prefix of the keys of section `header` ("[result]"): none for
// [General], which holds the keys outside any group.
QString SectionPrefix(const QByteArray& header) {
    const QByteArray name = header.mid(1, header.size() - 2).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0) return {};
    // The group a program named "General" is written as [%General].
    if (name.compare("%general", Qt::CaseInsensitive) == 0) {
        return QString::fromLatin1(name.mid(1)) + u'/';
    }
    return Unescaped(name) + u'/';
}

}  // namespace

bool HoldsOnlySettingsLines(const QByteArray& bytes) {
    // Empty input passes, but a single NUL byte rejects everything.
    if (bytes.contains('\0')) return false;
    for (const QByteArray& raw : WithoutByteOrderMark(bytes).split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || IsComment(line) || IsSection(line)) continue;
        if (!line.contains('=')) return false;
    }
    return true;
}

QSet<QString> KeysGivenTwice(const QByteArray& bytes) {
    QHash<QString, QByteArray> seen;
    QSet<QString> twice;
    QString prefix;
    for (const QByteArray& raw : WithoutByteOrderMark(bytes).split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || IsComment(line)) continue;
        if (IsSection(line)) {
            prefix = SectionPrefix(line);
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) continue;
        // `result\decimals` under [General] has an empty prefix and becomes "result/decimals", the
        // same key as decimals under [result].
        const QString key = prefix + Unescaped(line.left(equals).trimmed());
        const QByteArray value = line.mid(equals + 1).trimmed();
        // The same value again loses nothing.
        if (const auto first = seen.constFind(key); first == seen.cend()) {
            // Later values are compared with this first one as raw bytes, so 2 and "2" in quotes
            // differ.
            seen.insert(key, value);
        } else if (*first != value) {
            twice.insert(key);
        }
    }
    return twice;
}

}  // namespace settings
