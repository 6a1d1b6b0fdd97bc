#include "settings/SettingsFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QThread>
#include <memory>

#include "settings/IniLines.h"

#if defined(Q_OS_UNIX)
#include <ctime>

#include "settings/PromptLock.h"
#endif
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include "settings/ConfigPath.h"
#include "settings/GuardedFile.h"
#endif

namespace settings {
namespace {

constexpr char kHistoryMode[] = "history/mode";
constexpr char kKeepLast[] = "history/keepLast";
constexpr char kDisplay[] = "result/display";
constexpr char kDecimals[] = "result/decimals";
constexpr char kGrouping[] = "result/grouping";
constexpr char kAlwaysOnTop[] = "window/alwaysOnTop";
constexpr char kEnterCalculates[] = "keys/enterCalculates";
constexpr char kTheme[] = "appearance/theme";
constexpr char kZoom[] = "appearance/zoom";
constexpr char kAtMostDecimals[] = "result/atMostDecimals";
constexpr char kEscapeClears[] = "keys/escapeClears";
constexpr char kExplainRefusals[] = "keys/explainRefusals";

#if defined(Q_OS_UNIX)
// A save waits no longer for a lock that a calculator still running on this
// machine holds: its save takes milliseconds, a loaded machine's far more.
constexpr int kLockWaitMs = 2000;
#endif

std::unique_ptr<QSettings> OpenStore() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // The file by the XDG rule, found here rather than by QSettings.
    auto store = std::make_unique<QSettings>(SettingsLocation(), QSettings::IniFormat);
#else
    // The default format is the platform's own, unless a test chose INI.
    auto store =
        std::make_unique<QSettings>(QSettings::defaultFormat(), QSettings::UserScope,
                                    QStringLiteral("calculator"), QStringLiteral("calculator"));
    // Only the user's own file: no system-wide defaults are looked for.
    store->setFallbacksEnabled(false);
#endif
    return store;
}

#if defined(Q_OS_UNIX)
// The time the file system gives a file written now, in milliseconds: its
// coarse clock, which ticks a few milliseconds apart.
qint64 FileClockNow() {
    timespec now{};
#if defined(CLOCK_REALTIME_COARSE)
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
    clock_gettime(CLOCK_REALTIME, &now);
#endif
    return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// QSettings sees that another program changed the file by its size and
// its time to the millisecond, so two saves of one size within one tick of
// the file system's clock look like one, and the next save of the first
// program puts back what the second had changed. Saves of all programs take
// turns, and each turn ends once the clock has passed the time its file got.
class SaveTurn {
public:
    explicit SaveTurn(const QString& file) : file_(file), turn_(file + QStringLiteral(".turn")) {
        // A turn not had (a folder that cannot be written) costs nothing more;
        // the save then says what failed.
        QString holder;
        held_ = TakeLockPromptly(turn_, kLockWaitMs, holder);
    }
    ~SaveTurn() {
        if (!held_) return;
        const qint64 written = QFileInfo(file_).lastModified().toMSecsSinceEpoch();
        const QDeadlineTimer enough(100);
        while (FileClockNow() <= written && !enough.hasExpired()) QThread::msleep(1);
    }
    SaveTurn(const SaveTurn&) = delete;
    SaveTurn& operator=(const SaveTurn&) = delete;

private:
    QString file_;
    QLockFile turn_;
    bool held_ = false;
};
#endif

QString HistoryModeName(HistoryMode mode) {
    switch (mode) {
        case HistoryMode::kAlways: return QStringLiteral("always");
        case HistoryMode::kThisSession: return QStringLiteral("session");
        case HistoryMode::kNever: return QStringLiteral("never");
    }
    return {};
}

QString ThemeName(Theme theme) {
    switch (theme) {
        case Theme::kSystem: return QStringLiteral("system");
        case Theme::kLight: return QStringLiteral("light");
        case Theme::kDark: return QStringLiteral("dark");
        case Theme::kHighContrast: return QStringLiteral("highContrast");
    }
    return {};
}

// How the result is shown, as the file names it.
QString DisplayName(const Settings& settings) {
    if (settings.fixedDecimals) return QStringLiteral("decimals");
    if (settings.atMostDecimals) return QStringLiteral("atMost");
    return QStringLiteral("significant");
}

// Reads one value; on a wrong one, names the key in `wrong` and leaves
// `value` as it was. So it does for a key the file gives two values: which
// one QSettings kept the user cannot tell.
class Reader {
public:
    Reader(const QSettings& store, const QSet<QString>& givenTwice)
        : store_(store), givenTwice_(givenTwice) {}

    template <class T, class Parse>
    void Read(const char* key, T& value, Parse parse) {
        if (givenTwice_.contains(QLatin1String(key))) {
            wrong_ << QLatin1String(key) + QStringLiteral(" given twice");
            return;
        }
        if (!store_.contains(QLatin1String(key))) return;
        const QVariant stored = store_.value(QLatin1String(key));
        // What QSettings reads as something other than text (@Invalid(), a
        // @Variant, a @Rect …) is no value of ours either.
        if (stored.typeId() != QMetaType::QString || !parse(stored.toString(), value)) {
            wrong_ << QLatin1String(key);
        }
    }
    void ReadBool(const char* key, bool& value) {
        Read(key, value, [](const QString& text, bool& out) {
            if (text != QLatin1String("true") && text != QLatin1String("false")) return false;
            out = text == QLatin1String("true");
            return true;
        });
    }
    void ReadInt(const char* key, int& value, int low, int high) {
        Read(key, value, [low, high](const QString& text, int& out) {
            bool ok = false;
            const int number = text.toInt(&ok);
            if (!ok || number < low || number > high) return false;
            out = number;
            return true;
        });
    }
    const QStringList& Wrong() const { return wrong_; }

private:
    const QSettings& store_;
    const QSet<QString>& givenTwice_;
    QStringList wrong_;
};

Settings ReadAll(const QSettings& store, const QSet<QString>& givenTwice, QStringList& wrong) {
    Settings read;
    Reader reader(store, givenTwice);
    reader.Read(kHistoryMode, read.history, [](const QString& text, HistoryMode& out) {
        for (const HistoryMode mode :
             {HistoryMode::kAlways, HistoryMode::kThisSession, HistoryMode::kNever}) {
            if (text == HistoryModeName(mode)) {
                out = mode;
                return true;
            }
        }
        return false;
    });
    reader.ReadInt(kKeepLast, read.keepLast, 0, kMaxKeepLast);
    reader.Read(kDisplay, read, [](const QString& text, Settings& out) {
        if (text != QLatin1String("significant") && text != QLatin1String("decimals") &&
            text != QLatin1String("atMost")) {
            return false;
        }
        out.fixedDecimals = text == QLatin1String("decimals");
        out.atMostDecimals = text == QLatin1String("atMost");
        return true;
    });
    reader.ReadInt(kDecimals, read.decimals, 0, kMaxDecimals);
    reader.ReadBool(kGrouping, read.grouping);
    reader.ReadBool(kAlwaysOnTop, read.alwaysOnTop);
    reader.ReadBool(kEnterCalculates, read.enterCalculates);
    reader.Read(kTheme, read.theme, [](const QString& text, Theme& out) {
        for (const Theme theme :
             {Theme::kSystem, Theme::kLight, Theme::kDark, Theme::kHighContrast}) {
            if (text == ThemeName(theme)) {
                out = theme;
                return true;
            }
        }
        return false;
    });
    reader.ReadInt(kZoom, read.zoom, kMinZoom, kMaxZoom);
    reader.ReadInt(kAtMostDecimals, read.maxDecimals, 0, settings::kMaxAtMostDecimals);
    reader.ReadBool(kEscapeClears, read.escapeClears);
    reader.ReadBool(kExplainRefusals, read.explainRefusals);
    // Keys this version does not know (a newer version's) are no concern of
    // this reader: they stay in the file, untouched by every save.
    wrong = reader.Wrong();
    return read;
}

QByteArray BytesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

std::string Problem(const QString& what, const char* instead = "using the defaults") {
    return "calculator: the settings in " + SettingsLocation().toStdString() + " " +
           what.toStdString() + "; " + instead + ", the file is left as it is";
}

}  // namespace

LoadedSettings LoadSettings() {
    LoadedSettings loaded;
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Looked at before QSettings reads it, which it would do whole and
    // blocking, whatever it is.
    if (SettingsLocation().isEmpty()) return loaded;
    const FileBytes file = ReadGuarded(SettingsLocation());
    if (!file.exists) return loaded;
    if (!file.problem.empty()) {
        loaded.problem = Problem(
            QStringLiteral("cannot be read (%1)").arg(QString::fromStdString(file.problem)));
        loaded.damaged = true;
        return loaded;
    }
#endif
    const std::unique_ptr<QSettings> store = OpenStore();
    switch (store->status()) {
        case QSettings::NoError: break;
        case QSettings::AccessError:
            loaded.problem = Problem(QStringLiteral("cannot be read"));
            loaded.damaged = true;
            return loaded;
        case QSettings::FormatError:
            loaded.problem = Problem(QStringLiteral("are no settings file"));
            loaded.damaged = true;
            return loaded;
    }
        // An INI file: on Linux the native format, elsewhere a test's choice.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const bool iniFile = true;
#else
    const bool iniFile = store->format() == QSettings::IniFormat;
#endif
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QByteArray& bytes = file.bytes;
#else
    QByteArray bytes;
    if (iniFile) {
        QFile ini(store->fileName());
        if (ini.open(QIODevice::ReadOnly)) bytes = ini.readAll();
    }
#endif
    if (iniFile && !HoldsOnlySettingsLines(bytes)) {
        loaded.problem = Problem(QStringLiteral("are no settings file"));
        loaded.damaged = true;
        return loaded;
    }
    // Until every section is read, QSettings looks a key up only in its
    // group's section: `result\decimals` under [General] would count only
    // once a save had rewritten the file, which reads them all.
    static_cast<void>(store->allKeys());
    QStringList wrong;
    loaded.settings = ReadAll(*store, iniFile ? KeysGivenTwice(bytes) : QSet<QString>(), wrong);
    if (!wrong.isEmpty()) {
        // A value this version cannot use (perhaps a newer version's) gives
        // way to its own default; it stays in the file until the user
        // changes that setting, and the other settings apply as saved.
        loaded.problem = Problem(QStringLiteral("hold what is no setting (%1)")
                                     .arg(wrong.join(QStringLiteral(", ")).left(200)),
                                 "using the defaults for those");
    }
    return loaded;
}

std::string SaveSettings(const Settings& before, const Settings& after, bool replaceAll) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    FileOwner owner;
    if (std::string why = PrepareSave(SettingsLocation(), kLockWaitMs, owner); !why.empty()) {
        return "the settings could not be saved in " + SettingsLocation().toStdString() + ": " +
               why;
    }
#endif
    const std::unique_ptr<QSettings> store = OpenStore();
#if defined(Q_OS_UNIX)
    const SaveTurn turn(store->fileName());
#endif
    if (replaceAll) store->clear();
    const auto put = [&](const char* key, const QString& value, bool changed) {
        if (replaceAll || changed) store->setValue(QLatin1String(key), value);
    };
    const auto text = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    put(kHistoryMode, HistoryModeName(after.history), after.history != before.history);
    put(kKeepLast, QString::number(after.keepLast), after.keepLast != before.keepLast);
    put(kDisplay, DisplayName(after),
        after.fixedDecimals != before.fixedDecimals ||
            after.atMostDecimals != before.atMostDecimals);
    put(kDecimals, QString::number(after.decimals), after.decimals != before.decimals);
    put(kGrouping, text(after.grouping), after.grouping != before.grouping);
    put(kAlwaysOnTop, text(after.alwaysOnTop), after.alwaysOnTop != before.alwaysOnTop);
    put(kEnterCalculates, text(after.enterCalculates),
        after.enterCalculates != before.enterCalculates);
    put(kTheme, ThemeName(after.theme), after.theme != before.theme);
    put(kZoom, QString::number(after.zoom), after.zoom != before.zoom);
    put(kAtMostDecimals, QString::number(after.maxDecimals),
        after.maxDecimals != before.maxDecimals);
    put(kEscapeClears, text(after.escapeClears), after.escapeClears != before.escapeClears);
    put(kExplainRefusals, text(after.explainRefusals),
        after.explainRefusals != before.explainRefusals);
    // A store that read a file with a format error keeps saying so after a
    // good save: whether the file was replaced, its bytes tell.
    const bool unreadBefore = store->status() == QSettings::FormatError;
    const QByteArray damaged = unreadBefore ? BytesOf(store->fileName()) : QByteArray();
    store->sync();
    const bool saved = store->status() == QSettings::NoError ||
                       (unreadBefore && store->status() == QSettings::FormatError &&
                        BytesOf(store->fileName()) != damaged);
    if (!saved) {
        return "the settings could not be saved in " + SettingsLocation().toStdString();
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    KeepOwner(SettingsLocation(), owner);
#endif
    return {};
}

QString SettingsLocation() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return ConfigFilePath();
#else
    return OpenStore()->fileName();
#endif
}

}  // namespace settings
